-- Sample plant for the engineering workstation: a control centre, a 110kV main
-- substation and two stations, with their devices, points, front-end channels and
-- RTUs, event dictionaries and two demo logins (engineer/velmora, operator/operator1).
-- Plain SQL that loads into SQLite and PostgreSQL alike. Re-runnable.

-- Domains, locations, subsystems, applications, nodes
DROP TABLE IF EXISTS sys_model_domain_info;
CREATE TABLE sys_model_domain_info (
    DOMAIN_ID INTEGER PRIMARY KEY,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(128)
);
INSERT INTO sys_model_domain_info (DOMAIN_ID, TAG_NAME, DESCRIPTION) VALUES
    (1, 'occ', '控制中心域'),
    (2, 'north', '北区域'),
    (3, 'south', '南区域');

DROP TABLE IF EXISTS sys_model_location_info;
CREATE TABLE sys_model_location_info (
    LOCATION_ID INTEGER PRIMARY KEY,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(128),
    LOCATION_TYPE INTEGER,
    PLOCATION_ID INTEGER,
    LOCATION_NO INTEGER,
    DOMAIN_ID INTEGER NOT NULL
);
INSERT INTO sys_model_location_info (LOCATION_ID, TAG_NAME, DESCRIPTION, LOCATION_TYPE,
        PLOCATION_ID, LOCATION_NO, DOMAIN_ID) VALUES
    (1, 'occ', '控制中心', 1, 0, 10, 1),
    (2, 'sub1', '北郊110kV主变电所', 2, 1, 20, 2),
    (3, 'sta1', '东湖站', 3, 1, 40, 2),
    (4, 'sta2', '西山站', 3, 1, 30, 3);

DROP TABLE IF EXISTS sys_model_sub_system_info;
CREATE TABLE sys_model_sub_system_info (
    SUB_SYSTEM_ID INTEGER PRIMARY KEY,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(128)
);
INSERT INTO sys_model_sub_system_info (SUB_SYSTEM_ID, TAG_NAME, DESCRIPTION) VALUES
    (1, 'platform', '系统平台'),
    (2, 'dataserv', '数据服务'),
    (3, 'fes', '前置通信'),
    (4, 'pscada', '电力监控'),
    (5, 'bas', '环境与设备监控'),
    (6, 'fas', '火灾自动报警');

DROP TABLE IF EXISTS sys_model_app_info;
CREATE TABLE sys_model_app_info (
    APP_ID INTEGER PRIMARY KEY,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(128),
    SUB_SYSTEM VARCHAR(128)
);
INSERT INTO sys_model_app_info (APP_ID, TAG_NAME, DESCRIPTION, SUB_SYSTEM) VALUES
    (1, 'base', '基础平台应用', '1'),
    (2, 'data', '数据服务应用', '2'),
    (3, 'fes', '前置通信应用', '3'),
    (4, 'pscada', '电力监控应用', '3,4'),
    (5, 'bas', '环境与设备监控应用', '5'),
    (6, 'fas', '火灾自动报警应用', '6');

DROP TABLE IF EXISTS sys_model_node_info;
CREATE TABLE sys_model_node_info (
    NODE_ID INTEGER PRIMARY KEY,
    NODE_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(128),
    DOMAIN_ID INTEGER NOT NULL,
    LOCATION_ID INTEGER
);
INSERT INTO sys_model_node_info (NODE_ID, NODE_NAME, DESCRIPTION, DOMAIN_ID, LOCATION_ID) VALUES
    (1, 'occ-scada-a', '中心实时服务器A', 1, 1),
    (2, 'occ-scada-b', '中心实时服务器B', 1, 1),
    (3, 'occ-ws-01', '中心调试工作站', 1, 1),
    (4, 'sub1-fes-a', '北郊主变前置机', 2, 2);

-- Users (password: pbkdf2-sha256$iterations$salt hex$key hex)
DROP TABLE IF EXISTS sys_model_user_group_info;
CREATE TABLE sys_model_user_group_info (
    USER_GROUP_ID INTEGER PRIMARY KEY,
    DESCRIPTION VARCHAR(128)
);
INSERT INTO sys_model_user_group_info (USER_GROUP_ID, DESCRIPTION) VALUES
    (10, '调试工程师'),
    (20, '运行值班员');

DROP TABLE IF EXISTS sys_model_user_info;
CREATE TABLE sys_model_user_info (
    USER_ID INTEGER PRIMARY KEY,
    USER_NAME VARCHAR(64) NOT NULL UNIQUE,
    USER_GROUP_ID INTEGER NOT NULL,
    DESCRIPTION VARCHAR(128),
    PASSWORD VARCHAR(256) NOT NULL
);
INSERT INTO sys_model_user_info (USER_ID, USER_NAME, USER_GROUP_ID, DESCRIPTION, PASSWORD) VALUES
    (1001, 'engineer', 10, '调试工程师',
        'pbkdf2-sha256$10000$ac76504892bc3ebf4dbbcbda79c31f08$2d9e1edbc3123db808e3568d47e7bb638a92240d5ed8d30c45d47131abddf6b2'),
    (1002, 'operator', 20, '运行值班员',
        'pbkdf2-sha256$10000$cd4258d4bf4b44722247dabbde8c02fb$91fb49ebd598b129af5a84092ae16b94d96737f3679eaef68f3a95cd29e2707b');

-- Device types, regions, device groups and devices
DROP TABLE IF EXISTS dev_type_info;
CREATE TABLE dev_type_info (
    DEV_TYPE INTEGER PRIMARY KEY,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(128)
);
INSERT INTO dev_type_info (DEV_TYPE, TAG_NAME, DESCRIPTION) VALUES
    (1, 'line', '线路'),
    (2, 'transformer', '变压器'),
    (3, 'breaker', '低压开关'),
    (4, 'fan', '风机'),
    (5, 'ahu', '空调机组'),
    (6, 'lighting', '照明回路'),
    (7, 'station', '站级设备');

DROP TABLE IF EXISTS region_info;
CREATE TABLE region_info (
    REGION_ID INTEGER PRIMARY KEY,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(128)
);
INSERT INTO region_info (REGION_ID, TAG_NAME, DESCRIPTION) VALUES
    (1, 'hv', '高压设备区'),
    (2, 'lv', '低压配电区'),
    (3, 'public', '站厅公共区'),
    (4, 'plant', '环控机房');

DROP TABLE IF EXISTS dev_group;
CREATE TABLE dev_group (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    DESCRIPTION VARCHAR(128),
    LOCATION_ID INTEGER NOT NULL,
    SUB_SYSTEM INTEGER NOT NULL
);
INSERT INTO dev_group (TAG_NAME, DESCRIPTION, LOCATION_ID, SUB_SYSTEM) VALUES
    ('sub1.g110kv', '110kV系统', 2, 4),
    ('sub1.gzb', '主变压器', 2, 4),
    ('sub1.g35kv', '35kV系统', 2, 4),
    ('sta1.g35kv', '35kV系统', 3, 4),
    ('sta1.g400v', '0.4kV系统', 3, 4),
    ('sta1.gfan', '通风空调', 3, 5),
    ('sta1.glight', '照明', 3, 5),
    ('sta2.gstation', '站级参数', 4, 4);

DROP TABLE IF EXISTS dev_info;
CREATE TABLE dev_info (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    DESCRIPTION VARCHAR(128),
    GROUP_TAG_NAME VARCHAR(64) NOT NULL,
    LOCATION_ID INTEGER NOT NULL,
    SUB_SYSTEM INTEGER NOT NULL,
    DEV_TYPE INTEGER,
    REGION_ID INTEGER
);
INSERT INTO dev_info (TAG_NAME, DESCRIPTION, GROUP_TAG_NAME, LOCATION_ID, SUB_SYSTEM, DEV_TYPE,
        REGION_ID) VALUES
    ('sub1.l101', '110kV进线101', 'sub1.g110kv', 2, 4, 1, 1),
    ('sub1.l102', '110kV进线102', 'sub1.g110kv', 2, 4, 1, 1),
    ('sub1.t1', '1号主变压器', 'sub1.gzb', 2, 4, 2, 1),
    ('sub1.k301', '35kV馈线301', 'sub1.g35kv', 2, 4, 1, 1),
    ('sta1.k311', '35kV进线311', 'sta1.g35kv', 3, 4, 1, 1),
    ('sta1.q401', '0.4kV进线401', 'sta1.g400v', 3, 4, 3, 2),
    ('sta1.q402', '0.4kV母联402', 'sta1.g400v', 3, 4, 3, 2),
    ('sta1.fan1', '1号送风机', 'sta1.gfan', 3, 5, 4, 4),
    ('sta1.ahu1', '1号组合式空调机组', 'sta1.gfan', 3, 5, 5, 4),
    ('sta1.lt1', '站厅照明', 'sta1.glight', 3, 5, 6, 3),
    ('sta2.main', '西山站站级设备', 'sta2.gstation', 4, 4, 7, 2);

-- Real-time database tables of each subsystem (their columns are those of the tables below)
DROP TABLE IF EXISTS sys_model_rdb_table_info;
CREATE TABLE sys_model_rdb_table_info (
    SUB_SYSTEM_ID INTEGER NOT NULL,
    TABLE_NAME VARCHAR(64) NOT NULL,
    PRIMARY KEY (SUB_SYSTEM_ID, TABLE_NAME)
);
INSERT INTO sys_model_rdb_table_info (SUB_SYSTEM_ID, TABLE_NAME) VALUES
    (4, 'analog'),
    (4, 'digital'),
    (4, 'accuml'),
    (4, 'mix'),
    (4, 'const'),
    (4, 'fes_rtu_para'),
    (4, 'fes_channel_para'),
    (4, 'analog_limit_info'),
    (4, 'opt_tag_info'),
    (5, 'analog'),
    (5, 'digital'),
    (5, 'accuml'),
    (5, 'mix'),
    (5, 'const'),
    (5, 'fes_rtu_para'),
    (5, 'fes_channel_para'),
    (5, 'analog_limit_info'),
    (5, 'opt_tag_info'),
    (6, 'analog'),
    (6, 'digital');

-- Real-time points (SEQ_NO: point number within RTU_TAG, STATUS: status word)
DROP TABLE IF EXISTS analog;
CREATE TABLE analog (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    DESCRIPTION VARCHAR(128),
    LOCATION_ID INTEGER NOT NULL,
    SUB_SYSTEM INTEGER NOT NULL,
    DEVICE VARCHAR(64),
    RTU_TAG VARCHAR(64),
    SEQ_NO INTEGER,
    IS_CONTROL INTEGER,
    VALUE DOUBLE PRECISION,
    STATUS BIGINT
);
INSERT INTO analog (TAG_NAME, DESCRIPTION, LOCATION_ID, SUB_SYSTEM, DEVICE, RTU_TAG, SEQ_NO,
        IS_CONTROL, VALUE, STATUS) VALUES
    ('sub1.l101.ia', 'A相电流', 2, 4, 'sub1.l101', 'rtu_sub1', 0, 0, 182.5, 0),
    ('sub1.l101.ib', 'B相电流', 2, 4, 'sub1.l101', 'rtu_sub1', 1, 0, 181.25, 0),
    ('sub1.l101.ic', 'C相电流', 2, 4, 'sub1.l101', 'rtu_sub1', 2, 0, 183.75, 0),
    ('sub1.l101.uab', 'AB线电压', 2, 4, 'sub1.l101', 'rtu_sub1', 3, 0, 112.4, 0),
    ('sub1.l101.p', '有功功率', 2, 4, 'sub1.l101', 'rtu_sub1', 4, 0, 34.6, 0),
    ('sub1.l101.q', '无功功率', 2, 4, 'sub1.l101', 'rtu_sub1', 5, 0, 8.2, 0),
    ('sub1.l102.ia', 'A相电流', 2, 4, 'sub1.l102', 'rtu_sub1', 6, 0, 96.5, 0),
    ('sub1.l102.uab', 'AB线电压', 2, 4, 'sub1.l102', 'rtu_sub1', 7, 0, 111.9, 0),
    ('sub1.l102.p', '有功功率', 2, 4, 'sub1.l102', 'rtu_sub1', 8, 0, 18.1, 6),
    ('sub1.t1.ihv', '高压侧电流', 2, 4, 'sub1.t1', 'rtu_sub1', 9, 0, 154.0, 0),
    ('sub1.t1.toil', '油温', 2, 4, 'sub1.t1', 'rtu_sub1', 10, 0, 71.5, 16),
    ('sub1.t1.twind', '绕组温度', 2, 4, 'sub1.t1', 'rtu_sub1', 11, 0, 78.25, 0),
    ('sub1.k301.ia', 'A相电流', 2, 4, 'sub1.k301', 'rtu_sub1', 12, 0, 265.0, 0),
    ('sub1.k301.p', '有功功率', 2, 4, 'sub1.k301', 'rtu_sub1', 13, 0, 15.8, 0),
    ('sta1.k311.ia', 'A相电流', 3, 4, 'sta1.k311', 'rtu_sta1_ps', 0, 0, 48.5, 0),
    ('sta1.k311.uab', 'AB线电压', 3, 4, 'sta1.k311', 'rtu_sta1_ps', 1, 0, 35.6, 0),
    ('sta1.k311.p', '有功功率', 3, 4, 'sta1.k311', 'rtu_sta1_ps', 2, 0, 2.85, 0),
    ('sta1.q401.ia', 'A相电流', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 3, 0, 812.0, 0),
    ('sta1.q401.ua', 'A相电压', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 4, 0, 229.5, 0),
    ('sta1.q401.p', '有功功率', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 5, 0, 532.0, 0),
    ('sta1.q401.pf', '功率因数', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 6, 1, 0.93, 0),
    ('sta1.q402.ia', 'A相电流', 3, 4, 'sta1.q402', 'rtu_sta1_ps', 7, 0, 0.0, 0),
    ('sta1.q402.p', '有功功率', 3, 4, 'sta1.q402', 'rtu_sta1_ps', 8, 0, 0.0, 0),
    ('sta1.fan1.freq', '运行频率', 3, 5, 'sta1.fan1', 'rtu_sta1_bas', 0, 1, 42.5, 1024),
    ('sta1.fan1.i', '运行电流', 3, 5, 'sta1.fan1', 'rtu_sta1_bas', 1, 0, 18.4, 1024),
    ('sta1.ahu1.tsup', '送风温度', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 2, 1, 16.5, 1024),
    ('sta1.ahu1.tret', '回风温度', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 3, 0, 24.5, 1024),
    ('sta1.ahu1.hret', '回风湿度', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 4, 0, 55.0, 1024),
    ('sta1.ahu1.valve', '水阀开度', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 5, 0, 65.0, 1024);

DROP TABLE IF EXISTS digital;
CREATE TABLE digital (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    DESCRIPTION VARCHAR(128),
    LOCATION_ID INTEGER NOT NULL,
    SUB_SYSTEM INTEGER NOT NULL,
    DEVICE VARCHAR(64),
    RTU_TAG VARCHAR(64),
    SEQ_NO INTEGER,
    IS_CONTROL INTEGER,
    VALUE INTEGER,
    STATUS BIGINT
);
INSERT INTO digital (TAG_NAME, DESCRIPTION, LOCATION_ID, SUB_SYSTEM, DEVICE, RTU_TAG, SEQ_NO,
        IS_CONTROL, VALUE, STATUS) VALUES
    ('sub1.l101.cb', '断路器位置', 2, 4, 'sub1.l101', 'rtu_sub1', 0, 1, 1, 0),
    ('sub1.l101.ds', '隔离开关位置', 2, 4, 'sub1.l101', 'rtu_sub1', 1, 0, 1, 0),
    ('sub1.l101.prot', '保护动作', 2, 4, 'sub1.l101', 'rtu_sub1', 2, 0, 0, 0),
    ('sub1.l101.remote', '远方就地', 2, 4, 'sub1.l101', 'rtu_sub1', 3, 0, 1, 0),
    ('sub1.l102.cb', '断路器位置', 2, 4, 'sub1.l102', 'rtu_sub1', 4, 1, 0, 0),
    ('sub1.l102.ds', '隔离开关位置', 2, 4, 'sub1.l102', 'rtu_sub1', 5, 0, 1, 0),
    ('sub1.l102.prot', '保护动作', 2, 4, 'sub1.l102', 'rtu_sub1', 6, 0, 0, 0),
    ('sub1.t1.gas_h', '重瓦斯动作', 2, 4, 'sub1.t1', 'rtu_sub1', 7, 0, 0, 0),
    ('sub1.t1.gas_l', '轻瓦斯告警', 2, 4, 'sub1.t1', 'rtu_sub1', 8, 0, 0, 0),
    ('sub1.t1.toil_h', '油温高告警', 2, 4, 'sub1.t1', 'rtu_sub1', 9, 0, 1, 0),
    ('sub1.k301.cb', '断路器位置', 2, 4, 'sub1.k301', 'rtu_sub1', 10, 1, 1, 0),
    ('sub1.k301.oc', '过流保护动作', 2, 4, 'sub1.k301', 'rtu_sub1', 11, 0, 0, 0),
    ('sta1.k311.cb', '断路器位置', 3, 4, 'sta1.k311', 'rtu_sta1_ps', 0, 1, 1, 0),
    ('sta1.k311.prot', '保护动作', 3, 4, 'sta1.k311', 'rtu_sta1_ps', 1, 0, 0, 0),
    ('sta1.k311.remote', '远方就地', 3, 4, 'sta1.k311', 'rtu_sta1_ps', 2, 0, 1, 0),
    ('sta1.q401.sw', '开关位置', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 3, 1, 1, 0),
    ('sta1.q401.trip', '脱扣告警', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 4, 0, 0, 0),
    ('sta1.q402.sw', '开关位置', 3, 4, 'sta1.q402', 'rtu_sta1_ps', 5, 0, 0, 0),
    ('sta1.q402.trip', '脱扣告警', 3, 4, 'sta1.q402', 'rtu_sta1_ps', 6, 0, 0, 0),
    ('sta1.fan1.run', '运行状态', 3, 5, 'sta1.fan1', 'rtu_sta1_bas', 0, 1, 1, 1024),
    ('sta1.fan1.fault', '故障', 3, 5, 'sta1.fan1', 'rtu_sta1_bas', 1, 0, 0, 1024),
    ('sta1.fan1.auto', '手自动状态', 3, 5, 'sta1.fan1', 'rtu_sta1_bas', 2, 0, 1, 1024),
    ('sta1.ahu1.run', '运行状态', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 3, 1, 1, 1024),
    ('sta1.ahu1.fault', '故障', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 4, 0, 0, 1024),
    ('sta1.ahu1.filter', '滤网压差报警', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 5, 0, 0, 1024),
    ('sta1.lt1.c1', '回路1状态', 3, 5, 'sta1.lt1', 'rtu_sta1_bas', 6, 1, 1, 1024),
    ('sta1.lt1.c2', '回路2状态', 3, 5, 'sta1.lt1', 'rtu_sta1_bas', 7, 0, 0, 1024),
    ('sta1.lt1.c3', '回路3状态', 3, 5, 'sta1.lt1', 'rtu_sta1_bas', 8, 0, 1, 1024);

DROP TABLE IF EXISTS accuml;
CREATE TABLE accuml (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    DESCRIPTION VARCHAR(128),
    LOCATION_ID INTEGER NOT NULL,
    SUB_SYSTEM INTEGER NOT NULL,
    DEVICE VARCHAR(64),
    RTU_TAG VARCHAR(64),
    SEQ_NO INTEGER,
    VALUE DOUBLE PRECISION,
    STATUS BIGINT
);
INSERT INTO accuml (TAG_NAME, DESCRIPTION, LOCATION_ID, SUB_SYSTEM, DEVICE, RTU_TAG, SEQ_NO, VALUE,
        STATUS) VALUES
    ('sub1.l101.ep', '正向有功电度', 2, 4, 'sub1.l101', 'rtu_sub1', 0, 1285633.0, 0),
    ('sub1.l101.eq', '正向无功电度', 2, 4, 'sub1.l101', 'rtu_sub1', 1, 305221.0, 0),
    ('sub1.l102.ep', '正向有功电度', 2, 4, 'sub1.l102', 'rtu_sub1', 2, 862014.0, 0),
    ('sub1.k301.ep', '正向有功电度', 2, 4, 'sub1.k301', 'rtu_sub1', 3, 410376.0, 0),
    ('sta1.k311.ep', '有功电度', 3, 4, 'sta1.k311', 'rtu_sta1_ps', 0, 96541.0, 0),
    ('sta1.q401.ep', '有功电度', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 1, 45128.0, 0),
    ('sta1.q401.eq', '无功电度', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 2, 9366.0, 0),
    ('sta1.q402.ep', '有功电度', 3, 4, 'sta1.q402', 'rtu_sta1_ps', 3, 127.0, 0),
    ('sta1.fan1.hours', '累计运行时间', 3, 5, 'sta1.fan1', 'rtu_sta1_bas', 0, 15324.0, 1024),
    ('sta1.ahu1.hours', '累计运行时间', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 1, 12877.0, 1024),
    ('sta1.ahu1.ep', '累计用电量', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 2, 40215.0, 1024),
    ('sta1.lt1.ep', '累计用电量', 3, 5, 'sta1.lt1', 'rtu_sta1_bas', 3, 88210.0, 1024);

DROP TABLE IF EXISTS mix;
CREATE TABLE mix (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    DESCRIPTION VARCHAR(128),
    LOCATION_ID INTEGER NOT NULL,
    SUB_SYSTEM INTEGER NOT NULL,
    DEVICE VARCHAR(64),
    RTU_TAG VARCHAR(64),
    SEQ_NO INTEGER,
    IS_CONTROL INTEGER,
    VALUE INTEGER,
    STATUS BIGINT
);
INSERT INTO mix (TAG_NAME, DESCRIPTION, LOCATION_ID, SUB_SYSTEM, DEVICE, RTU_TAG, SEQ_NO,
        IS_CONTROL, VALUE, STATUS) VALUES
    ('sub1.t1.tap', '分接头档位', 2, 4, 'sub1.t1', 'rtu_sub1', 0, 1, 9, 0),
    ('sub1.l101.mode', '控制方式', 2, 4, 'sub1.l101', 'rtu_sub1', 1, 0, 2, 0),
    ('sub1.k301.state', '运行状态', 2, 4, 'sub1.k301', 'rtu_sub1', 2, 0, 3, 0),
    ('sta1.k311.mode', '控制方式', 3, 4, 'sta1.k311', 'rtu_sta1_ps', 0, 0, 2, 0),
    ('sta1.q401.mode', '运行模式', 3, 4, 'sta1.q401', 'rtu_sta1_ps', 1, 0, 1, 0),
    ('sta1.ahu1.mode', '运行模式', 3, 5, 'sta1.ahu1', 'rtu_sta1_bas', 0, 1, 2, 1024),
    ('sta1.lt1.mode', '控制模式', 3, 5, 'sta1.lt1', 'rtu_sta1_bas', 1, 0, 1, 1024);

DROP TABLE IF EXISTS const;
CREATE TABLE const (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    DESCRIPTION VARCHAR(128),
    LOCATION_ID INTEGER NOT NULL,
    SUB_SYSTEM INTEGER NOT NULL,
    DEVICE VARCHAR(64),
    VALUE DOUBLE PRECISION,
    STATUS BIGINT
);
INSERT INTO const (TAG_NAME, DESCRIPTION, LOCATION_ID, SUB_SYSTEM, DEVICE, VALUE, STATUS) VALUES
    ('sta2.main.cap', '主变额定容量', 4, 4, 'sta2.main', 31500.0, 0),
    ('sta2.main.volt', '进线额定电压', 4, 4, 'sta2.main', 35.0, 0),
    ('sta2.main.ct', '进线CT变比', 4, 4, 'sta2.main', 600.0, 0),
    ('sub1.t1.cap', '额定容量', 2, 4, 'sub1.t1', 50000.0, 0);

-- Analogue limits and operator settings (KEY_ID_TAG: type.tag.value or type.tag.status, TAG_TYPE:
-- command id)
DROP TABLE IF EXISTS analog_limit_info;
CREATE TABLE analog_limit_info (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    LIMIT_UP1 DOUBLE PRECISION,
    LIMIT_LOW1 DOUBLE PRECISION,
    LIMIT_UP2 DOUBLE PRECISION,
    LIMIT_LOW2 DOUBLE PRECISION,
    LIMIT_UP3 DOUBLE PRECISION,
    LIMIT_LOW3 DOUBLE PRECISION
);
INSERT INTO analog_limit_info (TAG_NAME, LIMIT_UP1, LIMIT_LOW1, LIMIT_UP2, LIMIT_LOW2, LIMIT_UP3,
        LIMIT_LOW3) VALUES
    ('sub1.l101.ia', 300.0, 20.0, 400.0, 10.0, 500.0, 0.0),
    ('sub1.l101.uab', 121.0, 99.0, 126.5, 93.5, 132.0, 88.0),
    ('sub1.t1.toil', 70.0, -10.0, 80.0, -20.0, 95.0, -30.0),
    ('sub1.t1.twind', 85.0, -5.0, 95.0, -15.0, 105.0, -25.0),
    ('sub1.k301.ia', 400.0, 5.0, 450.0, 2.0, 600.0, 1.0),
    ('sta1.q401.ia', 1000.0, 50.0, 1150.0, 25.0, 1250.0, 12.5),
    ('sta1.ahu1.tsup', 20.0, 12.0, 24.0, 10.0, 28.0, 8.0);

DROP TABLE IF EXISTS opt_tag_info;
CREATE TABLE opt_tag_info (
    KEY_ID_TAG VARCHAR(128) PRIMARY KEY,
    TAG_TYPE INTEGER,
    SET_VALUE DOUBLE PRECISION
);
INSERT INTO opt_tag_info (KEY_ID_TAG, TAG_TYPE, SET_VALUE) VALUES
    ('analog.sub1.l102.p.value', 7, 18.1),
    ('analog.sub1.l102.p.status', 4, 1.0);

-- Control action groups of controllable points and their actions
DROP TABLE IF EXISTS digital_control;
CREATE TABLE digital_control (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    CTRL_ACT_NAME VARCHAR(64) NOT NULL
);
INSERT INTO digital_control (TAG_NAME, CTRL_ACT_NAME) VALUES
    ('sub1.l101.cb', '断路器分合'),
    ('sub1.l102.cb', '断路器分合'),
    ('sub1.k301.cb', '断路器分合'),
    ('sta1.k311.cb', '断路器分合'),
    ('sta1.q401.sw', '开关分合'),
    ('sta1.fan1.run', '设备启停'),
    ('sta1.ahu1.run', '设备启停'),
    ('sta1.lt1.c1', '照明开关');

DROP TABLE IF EXISTS mix_control;
CREATE TABLE mix_control (
    TAG_NAME VARCHAR(64) PRIMARY KEY,
    CTRL_ACT_NAME VARCHAR(64) NOT NULL
);
INSERT INTO mix_control (TAG_NAME, CTRL_ACT_NAME) VALUES
    ('sub1.t1.tap', '有载调压'),
    ('sta1.ahu1.mode', '空调模式');

DROP TABLE IF EXISTS opt_ctrl_act_define;
CREATE TABLE opt_ctrl_act_define (
    CTRL_GRP_NAME VARCHAR(64) NOT NULL,
    CTRL_ACT_NAME VARCHAR(64) NOT NULL,
    CTRL_GRP_NO INTEGER NOT NULL,
    TARGET_VALUE INTEGER,
    PRIMARY KEY (CTRL_GRP_NAME, CTRL_ACT_NAME)
);
INSERT INTO opt_ctrl_act_define (CTRL_GRP_NAME, CTRL_ACT_NAME, CTRL_GRP_NO, TARGET_VALUE) VALUES
    ('断路器分合', '分闸', 1, 0),
    ('断路器分合', '合闸', 2, 1),
    ('开关分合', '分闸', 1, 0),
    ('开关分合', '合闸', 2, 1),
    ('设备启停', '停止', 1, 0),
    ('设备启停', '启动', 2, 1),
    ('照明开关', '关', 1, 0),
    ('照明开关', '开', 2, 1),
    ('有载调压', '升档', 1, 0),
    ('有载调压', '降档', 2, 0),
    ('有载调压', '急停', 3, 0),
    ('空调模式', '通风', 1, 0),
    ('空调模式', '制冷', 2, 0),
    ('空调模式', '制热', 3, 0),
    ('空调模式', '停机', 4, 0);

-- Menu dictionary (status-word menus: ACTUAL_VALUE is the bit number)
DROP TABLE IF EXISTS dict_menu_info;
CREATE TABLE dict_menu_info (
    MENU_NAME VARCHAR(64) NOT NULL,
    ACTUAL_VALUE INTEGER NOT NULL,
    DISPLAY_VALUE VARCHAR(128),
    PRIMARY KEY (MENU_NAME, ACTUAL_VALUE)
);
INSERT INTO dict_menu_info (MENU_NAME, ACTUAL_VALUE, DISPLAY_VALUE) VALUES
    ('数字量状态', 0, '数据无效'),
    ('数字量状态', 1, '人工置数'),
    ('数字量状态', 2, '禁止刷新'),
    ('数字量状态', 3, '禁止告警'),
    ('数字量状态', 4, '变位未确认'),
    ('数字量状态', 5, 'SOE事件'),
    ('数字量状态', 6, '遥控闭锁'),
    ('数字量状态', 7, '挂牌检修'),
    ('数字量状态', 10, '通信中断'),
    ('数字量状态', 11, '数据未刷新'),
    ('模拟量状态', 0, '数据无效'),
    ('模拟量状态', 1, '人工置数'),
    ('模拟量状态', 2, '禁止刷新'),
    ('模拟量状态', 3, '禁止告警'),
    ('模拟量状态', 4, '越一级上限'),
    ('模拟量状态', 5, '越一级下限'),
    ('模拟量状态', 6, '越二级上限'),
    ('模拟量状态', 7, '越二级下限'),
    ('模拟量状态', 8, '越三级上限'),
    ('模拟量状态', 9, '越三级下限'),
    ('模拟量状态', 10, '通信中断'),
    ('模拟量状态', 11, '数据未刷新'),
    ('开关状态', 0, '分闸'),
    ('开关状态', 1, '合闸'),
    ('运行状态', 0, '停止'),
    ('运行状态', 1, '运行');

-- Event dictionaries
DROP TABLE IF EXISTS alarm_level_define;
CREATE TABLE alarm_level_define (
    PRIORITY_ID INTEGER PRIMARY KEY,
    PRIORITY_NAME VARCHAR(64),
    PRIORITY_ORDER INTEGER
);
INSERT INTO alarm_level_define (PRIORITY_ID, PRIORITY_NAME, PRIORITY_ORDER) VALUES
    (1, '紧急', 0),
    (2, '重要', 1),
    (3, '一般', 2),
    (4, '提示', 3);

DROP TABLE IF EXISTS alarm_type_define;
CREATE TABLE alarm_type_define (
    TYPE_ID INTEGER PRIMARY KEY,
    TYPE_NAME VARCHAR(64)
);
INSERT INTO alarm_type_define (TYPE_ID, TYPE_NAME) VALUES
    (1, '遥信变位'),
    (2, '遥测越限'),
    (3, 'SOE事件'),
    (4, '通信状态'),
    (5, '操作记录'),
    (6, '系统事件'),
    (7, '保护动作');

DROP TABLE IF EXISTS alarm_status_define;
CREATE TABLE alarm_status_define (
    STATUS_VALUE INTEGER PRIMARY KEY,
    DISPLAY_NAME VARCHAR(64)
);
INSERT INTO alarm_status_define (STATUS_VALUE, DISPLAY_NAME) VALUES
    (1, '分闸'),
    (2, '合闸'),
    (3, '越上限'),
    (4, '越下限'),
    (5, '恢复正常'),
    (6, '通信中断'),
    (7, '通信恢复'),
    (8, '动作'),
    (9, '复归'),
    (10, '操作成功'),
    (11, '操作失败');

-- Front-end channels (RECV_TIMEOUT in ms, RES_PARA_INT4: local port) and RTUs
DROP TABLE IF EXISTS fes_channel_para;
CREATE TABLE fes_channel_para (
    CHAN_NO INTEGER PRIMARY KEY,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    IS_USED INTEGER,
    STATUS INTEGER,
    LINK_TYPE INTEGER,
    CHAN_MODE INTEGER,
    PROTOCOL_TYPE INTEGER,
    IP1 VARCHAR(32),
    PORT1 INTEGER,
    IP2 VARCHAR(32),
    PORT2 INTEGER,
    IP3 VARCHAR(32),
    PORT3 INTEGER,
    IP4 VARCHAR(32),
    PORT4 INTEGER,
    CONNECT_WAIT_TIME INTEGER,
    LINK_TIMEOUT INTEGER,
    RECONNECT_COUNT INTEGER,
    RECV_TIMEOUT INTEGER,
    RESP_TIMEOUT INTEGER,
    RECV_BUF_LEN INTEGER,
    SEND_BUF_LEN INTEGER,
    ERR_RATE_LIMIT REAL,
    BAK_CHAN_NO1 INTEGER,
    BAK_CHAN_NO2 INTEGER,
    BAK_CHAN_NO3 INTEGER,
    RES_PARA_INT4 INTEGER
);
INSERT INTO fes_channel_para (CHAN_NO, TAG_NAME, DESCRIPTION, IS_USED, STATUS, LINK_TYPE, CHAN_MODE,
        PROTOCOL_TYPE, IP1, PORT1, IP2, PORT2, IP3, PORT3, IP4, PORT4, CONNECT_WAIT_TIME,
        LINK_TIMEOUT, RECONNECT_COUNT, RECV_TIMEOUT, RESP_TIMEOUT, RECV_BUF_LEN, SEND_BUF_LEN,
        ERR_RATE_LIMIT, BAK_CHAN_NO1, BAK_CHAN_NO2, BAK_CHAN_NO3, RES_PARA_INT4) VALUES
    (6, 'ch_sub1_iec104', '北郊主变IEC104通道', 1, 2, 1, 0, 9, '127.0.10.11', 2404, '127.0.10.12', 2405,
        '127.0.10.13', 2406, '127.0.10.14', 2407, 15, 45, 3, 12000, 800, 8192, 4096, 0.05, 11, 12,
        13, 30001),
    (7, 'ch_sta1_modbus', '东湖站Modbus串口通道', 1, 2, 5, 1, 21, 'COM3', 9600, 'COM4', 19200, 'COM5',
        38400, 'COM6', 4800, 8, 30, 4, 3500, 650, 2048, 1024, 0.125, 24, 25, 26, 30002),
    (8, 'ch_occ_fw104', '控制中心IEC104转发通道', 1, 1, 2, 0, 17, '127.0.30.31', 2414, '127.0.30.32', 2415,
        '127.0.30.33', 2416, '127.0.30.34', 2417, 20, 60, 9, 30000, 1500, 16384, 6144, 0.2, 37, 38,
        39, 2404);

DROP TABLE IF EXISTS fes_rtu_para;
CREATE TABLE fes_rtu_para (
    RTU_NO INTEGER PRIMARY KEY,
    TAG_NAME VARCHAR(64) NOT NULL,
    RTU_NAME VARCHAR(64),
    IS_USED INTEGER,
    STATUS INTEGER,
    RTU_ADDR INTEGER,
    CHAN_NO INTEGER NOT NULL,
    FAIL_COUNT_LIMIT INTEGER,
    LOCATION_ID INTEGER NOT NULL,
    SUB_SYSTEM INTEGER NOT NULL
);
INSERT INTO fes_rtu_para (RTU_NO, TAG_NAME, RTU_NAME, IS_USED, STATUS, RTU_ADDR, CHAN_NO,
        FAIL_COUNT_LIMIT, LOCATION_ID, SUB_SYSTEM) VALUES
    (11, 'rtu_sub1', '北郊主变电所综自RTU', 1, 1, 31, 6, 5, 2, 4),
    (12, 'rtu_sta1_ps', '东湖站电力监控RTU', 1, 1, 5, 7, 10, 3, 4),
    (13, 'rtu_sta1_bas', '东湖站环控PLC', 1, 2, 3, 7, 15, 3, 5),
    (14, 'rtu_occ_fw', '控制中心调度转发RTU', 1, 2, 7, 8, 3, 1, 4);

DROP TABLE IF EXISTS fes_dev_info;
CREATE TABLE fes_dev_info (
    RTU_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DEV_NAME VARCHAR(64),
    DEV_DESC VARCHAR(128),
    RTU_TAG VARCHAR(64),
    DEV_NO INTEGER,
    PRIMARY KEY (RTU_NO, TAG_NAME)
);
INSERT INTO fes_dev_info (RTU_NO, TAG_NAME, DEV_NAME, DEV_DESC, RTU_TAG, DEV_NO) VALUES
    (11, 'sub1.l101', 'L101测控单元', '110kV进线101', 'rtu_sub1', 1),
    (11, 'sub1.l102', 'L102测控单元', '110kV进线102', 'rtu_sub1', 2),
    (11, 'sub1.t1', 'T1测控单元', '1号主变压器', 'rtu_sub1', 3),
    (11, 'sub1.k301', 'K301测控单元', '35kV馈线301', 'rtu_sub1', 4),
    (12, 'sta1.k311', 'K311测控单元', '35kV进线311', 'rtu_sta1_ps', 1),
    (12, 'sta1.q401', 'Q401测控单元', '0.4kV进线401', 'rtu_sta1_ps', 2),
    (12, 'sta1.q402', 'Q402测控单元', '0.4kV母联402', 'rtu_sta1_ps', 3),
    (13, 'sta1.fan1', 'FAN1测控单元', '1号送风机', 'rtu_sta1_bas', 1),
    (13, 'sta1.ahu1', 'AHU1测控单元', '1号组合式空调机组', 'rtu_sta1_bas', 2),
    (13, 'sta1.lt1', 'LT1测控单元', '站厅照明', 'rtu_sta1_bas', 3);

-- Front-end points, numbered from 0 per RTU (APP_TAG_NAME: the real-time point, RES_PARA_INT1:
-- telecontrol number)
DROP TABLE IF EXISTS fes_analog;
CREATE TABLE fes_analog (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    APP_TAG_NAME VARCHAR(64),
    RES_PARA_INT1 INTEGER,
    DEV_TAG VARCHAR(64),
    IS_USED INTEGER,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_analog (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, APP_TAG_NAME, RES_PARA_INT1, DEV_TAG,
        IS_USED) VALUES
    (11, 0, 'r11_ai_00', '110kV进线101A相电流', 'sub1.l101.ia', 16385, 'sub1.l101', 1),
    (11, 1, 'r11_ai_01', '110kV进线101B相电流', 'sub1.l101.ib', 16386, 'sub1.l101', 1),
    (11, 2, 'r11_ai_02', '110kV进线101C相电流', 'sub1.l101.ic', 16387, 'sub1.l101', 1),
    (11, 3, 'r11_ai_03', '110kV进线101AB线电压', 'sub1.l101.uab', 16388, 'sub1.l101', 1),
    (11, 4, 'r11_ai_04', '110kV进线101有功功率', 'sub1.l101.p', 16389, 'sub1.l101', 1),
    (11, 5, 'r11_ai_05', '110kV进线101无功功率', 'sub1.l101.q', 16390, 'sub1.l101', 1),
    (11, 6, 'r11_ai_06', '110kV进线102A相电流', 'sub1.l102.ia', 16391, 'sub1.l102', 1),
    (11, 7, 'r11_ai_07', '110kV进线102AB线电压', 'sub1.l102.uab', 16392, 'sub1.l102', 1),
    (11, 8, 'r11_ai_08', '110kV进线102有功功率', 'sub1.l102.p', 16393, 'sub1.l102', 1),
    (11, 9, 'r11_ai_09', '1号主变压器高压侧电流', 'sub1.t1.ihv', 16394, 'sub1.t1', 1),
    (11, 10, 'r11_ai_10', '1号主变压器油温', 'sub1.t1.toil', 16395, 'sub1.t1', 1),
    (11, 11, 'r11_ai_11', '1号主变压器绕组温度', 'sub1.t1.twind', 16396, 'sub1.t1', 1),
    (11, 12, 'r11_ai_12', '35kV馈线301A相电流', 'sub1.k301.ia', 16397, 'sub1.k301', 1),
    (11, 13, 'r11_ai_13', '35kV馈线301有功功率', 'sub1.k301.p', 16398, 'sub1.k301', 1),
    (12, 0, 'r12_ai_00', '35kV进线311A相电流', 'sta1.k311.ia', 30001, 'sta1.k311', 1),
    (12, 1, 'r12_ai_01', '35kV进线311AB线电压', 'sta1.k311.uab', 30002, 'sta1.k311', 1),
    (12, 2, 'r12_ai_02', '35kV进线311有功功率', 'sta1.k311.p', 30003, 'sta1.k311', 1),
    (12, 3, 'r12_ai_03', '0.4kV进线401A相电流', 'sta1.q401.ia', 30004, 'sta1.q401', 1),
    (12, 4, 'r12_ai_04', '0.4kV进线401A相电压', 'sta1.q401.ua', 30005, 'sta1.q401', 1),
    (12, 5, 'r12_ai_05', '0.4kV进线401有功功率', 'sta1.q401.p', 30006, 'sta1.q401', 1),
    (12, 6, 'r12_ai_06', '0.4kV进线401功率因数', 'sta1.q401.pf', 30007, 'sta1.q401', 1),
    (12, 7, 'r12_ai_07', '0.4kV母联402A相电流', 'sta1.q402.ia', 30008, 'sta1.q402', 1),
    (12, 8, 'r12_ai_08', '0.4kV母联402有功功率', 'sta1.q402.p', 30009, 'sta1.q402', 1),
    (13, 0, 'r13_ai_00', '1号送风机运行频率', 'sta1.fan1.freq', 30001, 'sta1.fan1', 1),
    (13, 1, 'r13_ai_01', '1号送风机运行电流', 'sta1.fan1.i', 30002, 'sta1.fan1', 1),
    (13, 2, 'r13_ai_02', '1号组合式空调机组送风温度', 'sta1.ahu1.tsup', 30003, 'sta1.ahu1', 1),
    (13, 3, 'r13_ai_03', '1号组合式空调机组回风温度', 'sta1.ahu1.tret', 30004, 'sta1.ahu1', 1),
    (13, 4, 'r13_ai_04', '1号组合式空调机组回风湿度', 'sta1.ahu1.hret', 30005, 'sta1.ahu1', 1),
    (13, 5, 'r13_ai_05', '1号组合式空调机组水阀开度', 'sta1.ahu1.valve', 30006, 'sta1.ahu1', 1);

DROP TABLE IF EXISTS fes_digital;
CREATE TABLE fes_digital (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    APP_TAG_NAME VARCHAR(64),
    RES_PARA_INT1 INTEGER,
    DEV_TAG VARCHAR(64),
    IS_USED INTEGER,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_digital (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, APP_TAG_NAME, RES_PARA_INT1,
        DEV_TAG, IS_USED) VALUES
    (11, 0, 'r11_di_00', '110kV进线101断路器位置', 'sub1.l101.cb', 1, 'sub1.l101', 1),
    (11, 1, 'r11_di_01', '110kV进线101隔离开关位置', 'sub1.l101.ds', 2, 'sub1.l101', 1),
    (11, 2, 'r11_di_02', '110kV进线101保护动作', 'sub1.l101.prot', 3, 'sub1.l101', 1),
    (11, 3, 'r11_di_03', '110kV进线101远方就地', 'sub1.l101.remote', 4, 'sub1.l101', 1),
    (11, 4, 'r11_di_04', '110kV进线102断路器位置', 'sub1.l102.cb', 5, 'sub1.l102', 1),
    (11, 5, 'r11_di_05', '110kV进线102隔离开关位置', 'sub1.l102.ds', 6, 'sub1.l102', 1),
    (11, 6, 'r11_di_06', '110kV进线102保护动作', 'sub1.l102.prot', 7, 'sub1.l102', 1),
    (11, 7, 'r11_di_07', '1号主变压器重瓦斯动作', 'sub1.t1.gas_h', 8, 'sub1.t1', 1),
    (11, 8, 'r11_di_08', '1号主变压器轻瓦斯告警', 'sub1.t1.gas_l', 9, 'sub1.t1', 1),
    (11, 9, 'r11_di_09', '1号主变压器油温高告警', 'sub1.t1.toil_h', 10, 'sub1.t1', 1),
    (11, 10, 'r11_di_10', '35kV馈线301断路器位置', 'sub1.k301.cb', 11, 'sub1.k301', 1),
    (11, 11, 'r11_di_11', '35kV馈线301过流保护动作', 'sub1.k301.oc', 12, 'sub1.k301', 1),
    (12, 0, 'r12_di_00', '35kV进线311断路器位置', 'sta1.k311.cb', 10001, 'sta1.k311', 1),
    (12, 1, 'r12_di_01', '35kV进线311保护动作', 'sta1.k311.prot', 10002, 'sta1.k311', 1),
    (12, 2, 'r12_di_02', '35kV进线311远方就地', 'sta1.k311.remote', 10003, 'sta1.k311', 1),
    (12, 3, 'r12_di_03', '0.4kV进线401开关位置', 'sta1.q401.sw', 10004, 'sta1.q401', 1),
    (12, 4, 'r12_di_04', '0.4kV进线401脱扣告警', 'sta1.q401.trip', 10005, 'sta1.q401', 1),
    (12, 5, 'r12_di_05', '0.4kV母联402开关位置', 'sta1.q402.sw', 10006, 'sta1.q402', 1),
    (12, 6, 'r12_di_06', '0.4kV母联402脱扣告警', 'sta1.q402.trip', 10007, 'sta1.q402', 1),
    (12, 7, 'r12_di_07', '备用', '', 10008, '', 0),
    (13, 0, 'r13_di_00', '1号送风机运行状态', 'sta1.fan1.run', 10001, 'sta1.fan1', 1),
    (13, 1, 'r13_di_01', '1号送风机故障', 'sta1.fan1.fault', 10002, 'sta1.fan1', 1),
    (13, 2, 'r13_di_02', '1号送风机手自动状态', 'sta1.fan1.auto', 10003, 'sta1.fan1', 1),
    (13, 3, 'r13_di_03', '1号组合式空调机组运行状态', 'sta1.ahu1.run', 10004, 'sta1.ahu1', 1),
    (13, 4, 'r13_di_04', '1号组合式空调机组故障', 'sta1.ahu1.fault', 10005, 'sta1.ahu1', 1),
    (13, 5, 'r13_di_05', '1号组合式空调机组滤网压差报警', 'sta1.ahu1.filter', 10006, 'sta1.ahu1', 1),
    (13, 6, 'r13_di_06', '站厅照明回路1状态', 'sta1.lt1.c1', 10007, 'sta1.lt1', 1),
    (13, 7, 'r13_di_07', '站厅照明回路2状态', 'sta1.lt1.c2', 10008, 'sta1.lt1', 1),
    (13, 8, 'r13_di_08', '站厅照明回路3状态', 'sta1.lt1.c3', 10009, 'sta1.lt1', 1);

DROP TABLE IF EXISTS fes_accuml;
CREATE TABLE fes_accuml (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    APP_TAG_NAME VARCHAR(64),
    RES_PARA_INT1 INTEGER,
    DEV_TAG VARCHAR(64),
    IS_USED INTEGER,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_accuml (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, APP_TAG_NAME, RES_PARA_INT1, DEV_TAG,
        IS_USED) VALUES
    (11, 0, 'r11_pi_00', '110kV进线101正向有功电度', 'sub1.l101.ep', 25601, 'sub1.l101', 1),
    (11, 1, 'r11_pi_01', '110kV进线101正向无功电度', 'sub1.l101.eq', 25602, 'sub1.l101', 1),
    (11, 2, 'r11_pi_02', '110kV进线102正向有功电度', 'sub1.l102.ep', 25603, 'sub1.l102', 1),
    (11, 3, 'r11_pi_03', '35kV馈线301正向有功电度', 'sub1.k301.ep', 25604, 'sub1.k301', 1),
    (12, 0, 'r12_pi_00', '35kV进线311有功电度', 'sta1.k311.ep', 30201, 'sta1.k311', 1),
    (12, 1, 'r12_pi_01', '0.4kV进线401有功电度', 'sta1.q401.ep', 30202, 'sta1.q401', 1),
    (12, 2, 'r12_pi_02', '0.4kV进线401无功电度', 'sta1.q401.eq', 30203, 'sta1.q401', 1),
    (12, 3, 'r12_pi_03', '0.4kV母联402有功电度', 'sta1.q402.ep', 30204, 'sta1.q402', 1),
    (13, 0, 'r13_pi_00', '1号送风机累计运行时间', 'sta1.fan1.hours', 30201, 'sta1.fan1', 1),
    (13, 1, 'r13_pi_01', '1号组合式空调机组累计运行时间', 'sta1.ahu1.hours', 30202, 'sta1.ahu1', 1),
    (13, 2, 'r13_pi_02', '1号组合式空调机组累计用电量', 'sta1.ahu1.ep', 30203, 'sta1.ahu1', 1),
    (13, 3, 'r13_pi_03', '站厅照明累计用电量', 'sta1.lt1.ep', 30204, 'sta1.lt1', 1);

DROP TABLE IF EXISTS fes_mix;
CREATE TABLE fes_mix (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    APP_TAG_NAME VARCHAR(64),
    RES_PARA_INT1 INTEGER,
    DEV_TAG VARCHAR(64),
    IS_USED INTEGER,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_mix (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, APP_TAG_NAME, RES_PARA_INT1, DEV_TAG,
        IS_USED) VALUES
    (11, 0, 'r11_mi_00', '1号主变压器分接头档位', 'sub1.t1.tap', 20481, 'sub1.t1', 1),
    (11, 1, 'r11_mi_01', '110kV进线101控制方式', 'sub1.l101.mode', 20482, 'sub1.l101', 1),
    (11, 2, 'r11_mi_02', '35kV馈线301运行状态', 'sub1.k301.state', 20483, 'sub1.k301', 1),
    (12, 0, 'r12_mi_00', '35kV进线311控制方式', 'sta1.k311.mode', 40001, 'sta1.k311', 1),
    (12, 1, 'r12_mi_01', '0.4kV进线401运行模式', 'sta1.q401.mode', 40002, 'sta1.q401', 1),
    (13, 0, 'r13_mi_00', '1号组合式空调机组运行模式', 'sta1.ahu1.mode', 40001, 'sta1.ahu1', 1),
    (13, 1, 'r13_mi_01', '站厅照明控制模式', 'sta1.lt1.mode', 40002, 'sta1.lt1', 1);

-- Front-end output points (APP_TAG_NAME: the real-time point the output acts on)
DROP TABLE IF EXISTS fes_analog_ctrl;
CREATE TABLE fes_analog_ctrl (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    RES_PARA_INT1 INTEGER,
    DEV_TAG VARCHAR(64),
    APP_TAG_NAME VARCHAR(64),
    IS_USED INTEGER,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_analog_ctrl (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, RES_PARA_INT1, DEV_TAG,
        APP_TAG_NAME, IS_USED) VALUES
    (12, 0, 'r12_ao_00', '0.4kV进线401功率因数目标值', 40101, 'sta1.q401', 'sta1.q401.pf', 1),
    (13, 0, 'r13_ao_00', '1号组合式空调机组送风温度设定', 40101, 'sta1.ahu1', 'sta1.ahu1.tsup', 1),
    (13, 1, 'r13_ao_01', '1号送风机频率设定', 40102, 'sta1.fan1', 'sta1.fan1.freq', 1);

DROP TABLE IF EXISTS fes_digital_ctrl;
CREATE TABLE fes_digital_ctrl (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    RES_PARA_INT1 INTEGER,
    DEV_TAG VARCHAR(64),
    APP_TAG_NAME VARCHAR(64),
    IS_USED INTEGER,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_digital_ctrl (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, RES_PARA_INT1, DEV_TAG,
        APP_TAG_NAME, IS_USED) VALUES
    (11, 0, 'r11_do_00', '110kV进线101断路器分合', 24577, 'sub1.l101', 'sub1.l101.cb', 1),
    (11, 1, 'r11_do_01', '110kV进线102断路器分合', 24578, 'sub1.l102', 'sub1.l102.cb', 1),
    (11, 2, 'r11_do_02', '35kV馈线301断路器分合', 24579, 'sub1.k301', 'sub1.k301.cb', 1),
    (12, 0, 'r12_do_00', '35kV进线311断路器分合', 1, 'sta1.k311', 'sta1.k311.cb', 1),
    (12, 1, 'r12_do_01', '0.4kV进线401开关分合', 2, 'sta1.q401', 'sta1.q401.sw', 1),
    (13, 0, 'r13_do_00', '1号送风机启停控制', 1, 'sta1.fan1', 'sta1.fan1.run', 1),
    (13, 1, 'r13_do_01', '1号组合式空调机组启停控制', 2, 'sta1.ahu1', 'sta1.ahu1.run', 1),
    (13, 2, 'r13_do_02', '站厅照明回路1开关', 3, 'sta1.lt1', 'sta1.lt1.c1', 1);

DROP TABLE IF EXISTS fes_mix_ctrl;
CREATE TABLE fes_mix_ctrl (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    RES_PARA_INT1 INTEGER,
    DEV_TAG VARCHAR(64),
    APP_TAG_NAME VARCHAR(64),
    IS_USED INTEGER,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_mix_ctrl (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, RES_PARA_INT1, DEV_TAG,
        APP_TAG_NAME, IS_USED) VALUES
    (11, 0, 'r11_mo_00', '1号主变压器有载调压', 24833, 'sub1.t1', 'sub1.t1.tap', 1),
    (13, 0, 'r13_mo_00', '1号组合式空调机组运行模式设定', 40201, 'sta1.ahu1', 'sta1.ahu1.mode', 1);

-- Forwarded points of the forwarding RTU, numbered from 0. The source point SRC_RTU_NO/SRC_DOT_NO
-- is in fes_analog, fes_digital (both digital kinds), fes_accuml or fes_mix
DROP TABLE IF EXISTS fes_fw_analog;
CREATE TABLE fes_fw_analog (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    IS_USED INTEGER,
    SRC_RTU_NO INTEGER NOT NULL,
    SRC_DOT_NO INTEGER NOT NULL,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_fw_analog (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, IS_USED, SRC_RTU_NO, SRC_DOT_NO)
        VALUES
    (14, 0, 'r14_fw_analog_00', '北郊主变110kV进线101A相电流', 1, 11, 0),
    (14, 1, 'r14_fw_analog_01', '北郊主变110kV进线101AB线电压', 1, 11, 3),
    (14, 2, 'r14_fw_analog_02', '北郊主变110kV进线101有功功率', 1, 11, 4),
    (14, 3, 'r14_fw_analog_03', '东湖站35kV进线311A相电流', 1, 12, 0),
    (14, 4, 'r14_fw_analog_04', '东湖站35kV进线311有功功率', 1, 12, 2);

DROP TABLE IF EXISTS fes_fw_digital;
CREATE TABLE fes_fw_digital (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    IS_USED INTEGER,
    SRC_RTU_NO INTEGER NOT NULL,
    SRC_DOT_NO INTEGER NOT NULL,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_fw_digital (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, IS_USED, SRC_RTU_NO, SRC_DOT_NO)
        VALUES
    (14, 0, 'r14_fw_digital_00', '北郊主变110kV进线101断路器位置', 1, 11, 0),
    (14, 1, 'r14_fw_digital_01', '北郊主变110kV进线102断路器位置', 1, 11, 4),
    (14, 2, 'r14_fw_digital_02', '北郊主变35kV馈线301断路器位置', 1, 11, 10),
    (14, 3, 'r14_fw_digital_03', '东湖站35kV进线311断路器位置', 1, 12, 0),
    (14, 4, 'r14_fw_digital_04', '东湖站0.4kV进线401开关位置', 1, 12, 3),
    (14, 5, 'r14_fw_digital_05', '北郊主变110kV进线101保护动作', 0, 11, 2);

DROP TABLE IF EXISTS fes_fw_ddigital;
CREATE TABLE fes_fw_ddigital (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    IS_USED INTEGER,
    SRC_RTU_NO INTEGER NOT NULL,
    SRC_DOT_NO INTEGER NOT NULL,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_fw_ddigital (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, IS_USED, SRC_RTU_NO, SRC_DOT_NO)
        VALUES
    (14, 0, 'r14_fw_ddigital_00', '北郊主变110kV进线101断路器位置', 1, 11, 0),
    (14, 1, 'r14_fw_ddigital_01', '北郊主变110kV进线102断路器位置', 1, 11, 4),
    (14, 2, 'r14_fw_ddigital_02', '东湖站35kV进线311断路器位置', 1, 12, 0);

DROP TABLE IF EXISTS fes_fw_accuml;
CREATE TABLE fes_fw_accuml (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    IS_USED INTEGER,
    SRC_RTU_NO INTEGER NOT NULL,
    SRC_DOT_NO INTEGER NOT NULL,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_fw_accuml (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, IS_USED, SRC_RTU_NO, SRC_DOT_NO)
        VALUES
    (14, 0, 'r14_fw_accuml_00', '北郊主变110kV进线101正向有功电度', 1, 11, 0),
    (14, 1, 'r14_fw_accuml_01', '北郊主变110kV进线101正向无功电度', 1, 11, 1),
    (14, 2, 'r14_fw_accuml_02', '北郊主变110kV进线102正向有功电度', 1, 11, 2),
    (14, 3, 'r14_fw_accuml_03', '东湖站35kV进线311有功电度', 1, 12, 0);

DROP TABLE IF EXISTS fes_fw_mix;
CREATE TABLE fes_fw_mix (
    RTU_NO INTEGER NOT NULL,
    DOT_NO INTEGER NOT NULL,
    TAG_NAME VARCHAR(64) NOT NULL,
    DESCRIPTION VARCHAR(64),
    IS_USED INTEGER,
    SRC_RTU_NO INTEGER NOT NULL,
    SRC_DOT_NO INTEGER NOT NULL,
    PRIMARY KEY (RTU_NO, DOT_NO)
);
INSERT INTO fes_fw_mix (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION, IS_USED, SRC_RTU_NO, SRC_DOT_NO)
        VALUES
    (14, 0, 'r14_fw_mix_00', '北郊主变1号主变压器分接头档位', 1, 11, 0),
    (14, 1, 'r14_fw_mix_01', '东湖站1号组合式空调机组运行模式', 1, 13, 0);
