#pragma once
// Writing the program's owner record (VLASTN.DB, the record the system record names): the
// shop's own data that invoicing, billing and the first-day setup change.
#include "framework/appcontext.h"

#include <QList>
#include <QVariant>
#include <utility>

namespace vidoraw {

// Writes fields of the program's owner record in one change under the write lock; false after
// the save message (shown over owner).
bool WriteOwnerFields(AppContext& app, const QList<std::pair<QString, QVariant>>& values,
                      QWidget* owner = nullptr);

} // namespace vidoraw
