-- A configuration database without the location table.
CREATE TABLE sys_model_app_info (APP_ID INTEGER, SUB_SYSTEM VARCHAR(64));
