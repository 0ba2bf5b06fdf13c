#include "features/meals/views/providers/favorite_meals.h"

#include "core/di/service_locator.h"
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

// Newest saving time first; meals of the same time in the order of their ids.
auto newestFirst() {
  return [unknown = unknownSavingTime()](const Meal &a, const Meal &b) {
    const qint64 ta = savingTimeOf(a, unknown), tb = savingTimeOf(b, unknown);
    return ta != tb ? ta > tb : a.id() < b.id();
  };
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

FavoriteMeals::FavoriteMeals(QObject *parent) : MealListModel(parent) {}

FavoriteMeals::~FavoriteMeals() = default;

std::shared_ptr<storage::Box> FavoriteMeals::mealsBox() const {
  // Looked up by name once and kept; again only if the box was closed under it (tests
  // close and reopen the store).
  if (!m_mealsBox || !m_mealsBox->isOpen())
    m_mealsBox = sl.holder<storage::BoxStore>()->box(boxName, QMetaType::fromType<Meal>());
  return m_mealsBox;
}

void FavoriteMeals::sortNewestFirst(QList<Meal> &meals) { std::sort(meals.begin(), meals.end(), newestFirst()); }

void FavoriteMeals::fetchRows() const {
  if (m_fetched)
    return;
  m_fetched = true;
  QList<Meal> meals;
  const QVariantList values = mealsBox()->values();
  meals.reserve(values.size());
  for (const QVariant &value : values)
    meals.append(value.value<Meal>());
  sortNewestFirst(meals);
  m_meals = std::move(meals);
}

QList<Meal> FavoriteMeals::favoriteMeals() const {
  fetchRows();
  return m_meals;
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
  // The rows are read before the box changes, so that the change below is the one row.
  fetchRows();
  const std::shared_ptr<storage::Box> box = mealsBox();
  std::optional<Meal> saved;
  if (box->containsKey(meal.id())) {
    co_await box->deleteKey(meal.id());
  } else {
    saved = meal.copyWith({}, {}, DateTimeMicros::currentDateTime());
    co_await box->put(meal.id(), QVariant::fromValue(*saved));
  }
  if (!self)
    co_return;
  // Another toggle may have finished while this one waited: the row is found again now.
  if (const int row = rowOf(meal.id()); row >= 0)
    removeMeal(row);
  if (saved) {
    const auto at = std::lower_bound(m_meals.cbegin(), m_meals.cend(), *saved, newestFirst());
    insertMeal(int(at - m_meals.cbegin()), *saved);
  }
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
  return sl.holder<FavoriteMeals>();
}

} // namespace pantrova
