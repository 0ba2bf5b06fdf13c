#pragma once

// Typed access to the fields of a record body read from a box. A field that is missing or
// holds another type makes the record unreadable: a favourite that lost its name is not a
// favourite.

#include "storage/box_value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace pantrova::record_fields {

QString string(const storage::FieldMap &fields, int number);
QStringList stringList(const storage::FieldMap &fields, int number);
QVariantList list(const storage::FieldMap &fields, int number);
qint64 integer(const storage::FieldMap &fields, int number);
bool boolean(const storage::FieldMap &fields, int number);
// Absent when the field is missing or null.
std::optional<QDateTime> optionalDateTime(const storage::FieldMap &fields, int number);
std::optional<qint64> optionalInteger(const storage::FieldMap &fields, int number);

} // namespace pantrova::record_fields
