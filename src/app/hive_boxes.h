#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace pantrova {

namespace storage {
class BoxStore;
}

// The record types kept in boxes register their adapters here, in type-id order
// (Ingredient = 1, Meal = 2); start-up calls it before any box opens.
void registerRecordAdapters(storage::BoxStore &store);

// Makes `homeDir` the box store's home, registers the record adapters (with
// `registerAdapters`, registerRecordAdapters by default) and opens the app's five boxes
// concurrently; completes when all five are open and fails if any of them fails.
QCoro::Task<void> initHiveBoxes(QString homeDir,
                                std::function<void(storage::BoxStore &)> registerAdapters = registerRecordAdapters);

} // namespace pantrova
