#include "features/meals/views/providers/favorite_meals.h"

#include "core/di/state_holder_scope.h"
#include "features/meals/data/models/meal_variant.h"
#include "storage/box_store.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QTime>

#include <algorithm>

namespace pantrova {

namespace {

const QString boxName = QStringLiteral("favorite_meals");

// When a stored meal carries no saving time it is taken as saved at this moment.
qint64 unknownSavingTime() {
  return QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

qint64 savingTimeOf(const Meal &meal, qint64 unknown) {
  const auto &saved = meal.timeOfSavingToFavorites();
  return saved ? saved->microsecondsSinceEpoch() : unknown;
}

// Awaits the toggle so that its failure ends here: a screen has nothing to show for it.
QCoro::Task<void> toggleUnwatched(QPointer<FavoriteMeals> holder, Meal meal) {
  if (!holder)
    co_return;
  try {
    co_await holder->toggleFavorite(std::move(meal));
  } catch (...) {
  }
}

} // namespace

FavoriteMeals::FavoriteMeals(QObject *parent) : QObject(parent) {}

FavoriteMeals::~FavoriteMeals() = default;

std::shared_ptr<storage::Box> FavoriteMeals::mealsBox() const {
  // Looked up by name once and kept; again only if the box was closed under it (tests
  // close and reopen the store).
  if (!m_mealsBox || !m_mealsBox->isOpen())
    m_mealsBox = storage::BoxStore::instance().box(boxName, QMetaType::fromType<Meal>());
  return m_mealsBox;
}

void FavoriteMeals::sortNewestFirst(QList<Meal> &meals) {
  const qint64 unknown = unknownSavingTime();
  std::sort(meals.begin(), meals.end(), [unknown](const Meal &a, const Meal &b) {
    const qint64 ta = savingTimeOf(a, unknown), tb = savingTimeOf(b, unknown);
    if (ta != tb)
      return ta > tb;
    return a.id() < b.id();
  });
}

QList<Meal> FavoriteMeals::favoriteMeals() const {
  if (!m_sorted) {
    QList<Meal> meals;
    const QVariantList values = mealsBox()->values();
    meals.reserve(values.size());
    for (const QVariant &value : values)
      meals.append(value.value<Meal>());
    sortNewestFirst(meals);
    m_sorted = std::move(meals);
  }
  return *m_sorted;
}

QVariantList FavoriteMeals::favoriteMealsForQml() const {
  const QList<Meal> meals = favoriteMeals();
  QVariantList list;
  list.reserve(meals.size());
  for (const Meal &meal : meals)
    list.append(QVariant::fromValue(meal));
  return list;
}

int FavoriteMeals::count() const { return int(mealsBox()->length()); }

bool FavoriteMeals::isMealFavorite(const QString &id) const { return mealsBox()->containsKey(id); }

std::optional<Meal> FavoriteMeals::favoriteMeal(const QString &id) const {
  const QVariant value = mealsBox()->get(id);
  if (value.metaType() != QMetaType::fromType<Meal>())
    return std::nullopt;
  return value.value<Meal>();
}

QCoro::Task<void> FavoriteMeals::toggleFavorite(Meal meal) {
  QPointer<FavoriteMeals> self(this);
  const std::shared_ptr<storage::Box> box = mealsBox();
  if (box->containsKey(meal.id()))
    co_await box->deleteKey(meal.id());
  else
    co_await box->put(meal.id(), QVariant::fromValue(meal.copyWith({}, {}, DateTimeMicros::currentDateTime())));
  if (!self)
    co_return;
  m_sorted.reset();
  ++m_revision;
  Q_EMIT changed();
}

void FavoriteMeals::toggleFavorite(const QVariant &meal) {
  const std::optional<Meal> value = mealFromVariant(meal);
  if (!value) {
    qWarning("FavoriteMeals.toggleFavorite: not a meal");
    return;
  }
  toggleUnwatched(QPointer<FavoriteMeals>(this), *value);
}

FavoriteMeals *FavoriteMeals::create(QQmlEngine *, QJSEngine *) {
  return StateHolderScope::instance().find<FavoriteMeals>();
}

} // namespace pantrova
