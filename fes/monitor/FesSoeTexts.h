#pragma once

#include <QStringList>

struct SFesSoeRecord;

// Column headers of an SOE record as the SOE pages show it: time, tag, value, status, fault
// count, then the four fault sources and values, each source followed by its value.
QStringList fesSoeHeaders();
// The cell texts of one SOE record, in the order of fesSoeHeaders.
QStringList fesSoeTexts(const SFesSoeRecord& record);
