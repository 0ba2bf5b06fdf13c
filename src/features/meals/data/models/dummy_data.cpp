/*
 * Builds the built-in categories and sample meals as two constant lists, with the picture address
 * of every entry worked out from an id or an ingredient name. Data flows one way: dummyMeals()
 * hands literals to ingredient() and sample(), ingredient() asks ingredientPicture() for its
 * drawing, and sample() fills a MealFields that becomes a Meal. Meals refer to categories by id
 * text alone, so the two lists have to be kept in step by hand. Both lists, and the drawing table
 * behind them, are function-local statics: they come into being on first use and stay unchanged
 * until the program ends.
 */
#include "features/meals/data/models/dummy_data.h"

#include <QHash>

namespace pantrova {

namespace {

// The pictures ship with the app (drawn at build time by tools/build_artwork.py from an
// openly licensed set of food drawings), so browsing the built-in meals needs no network.
QString artwork(const QString &name) { return QStringLiteral("qrc:/artwork/") + name + QStringLiteral(".png"); }

// The food each ingredient is drawn as; several ingredients share a drawing.
QString ingredientPicture(const QString &name) {
  // The lookup is exact, letter for letter and case-sensitive, so a key has to be spelled just as
  // the meals below spell the ingredient. Singular and plural are separate keys for the same
  // reason: "Egg" and "Eggs" both have a row, as do "Tomato" and "Tomatoes". Renaming an
  // ingredient in a meal means renaming its key here too. The hash is built on the first call and
  // then reused by each later one. The order of the rows has no effect on the result, so the
  // alphabetical order only helps in finding an entry.
  static const QHash<QString, QString> foods{
      {QStringLiteral("All-Purpose Flour"), QStringLiteral("sheaf-of-rice")},
      {QStringLiteral("Almonds"), QStringLiteral("peanuts")},
      {QStringLiteral("Arugula"), QStringLiteral("leafy-green")},
      {QStringLiteral("Aspargus"), QStringLiteral("seedling")},
      {QStringLiteral("Baking Powder"), QStringLiteral("jar")},
      {QStringLiteral("Balsamic Vinegar"), QStringLiteral("bottle-with-popping-cork")},
      {QStringLiteral("Bread Crumps"), QStringLiteral("bread")},
      {QStringLiteral("Burger Buns"), QStringLiteral("bagel")},
      {QStringLiteral("Butter"), QStringLiteral("butter")},
      {QStringLiteral("Cayenne Pepper"), QStringLiteral("hot-pepper")},
      {QStringLiteral("Cheese"), QStringLiteral("cheese-wedge")},
      {QStringLiteral("Cherry Tomatoes"), QStringLiteral("tomato")},
      {QStringLiteral("Chicken Breast"), QStringLiteral("poultry-leg")},
      {QStringLiteral("Coconut Milk"), QStringLiteral("coconut")},
      {QStringLiteral("Cold Milk"), QStringLiteral("glass-of-milk")},
      {QStringLiteral("Cream"), QStringLiteral("glass-of-milk")},
      {QStringLiteral("Dark Chocolate"), QStringLiteral("chocolate-bar")},
      {QStringLiteral("Egg"), QStringLiteral("egg")},
      {QStringLiteral("Egg Whites"), QStringLiteral("egg")},
      {QStringLiteral("Egg Yolk"), QStringLiteral("cooking")},
      {QStringLiteral("Eggs"), QStringLiteral("egg")},
      {QStringLiteral("Fennel"), QStringLiteral("herb")},
      {QStringLiteral("Flour"), QStringLiteral("sheaf-of-rice")},
      {QStringLiteral("Garlic Cloves"), QStringLiteral("garlic")},
      {QStringLiteral("Gelatine Sheets"), QStringLiteral("jar")},
      {QStringLiteral("Ginger Slices"), QStringLiteral("ginger-root")},
      {QStringLiteral("Ground Beef"), QStringLiteral("cut-of-meat")},
      {QStringLiteral("Ham"), QStringLiteral("bacon")},
      {QStringLiteral("Ketchup"), QStringLiteral("canned-food")},
      {QStringLiteral("Lamb's Lettuce"), QStringLiteral("leafy-green")},
      {QStringLiteral("Melted Butter"), QStringLiteral("butter")},
      {QStringLiteral("Milk"), QStringLiteral("glass-of-milk")},
      {QStringLiteral("Mustard"), QStringLiteral("jar")},
      {QStringLiteral("Olive Oil"), QStringLiteral("olive")},
      {QStringLiteral("Onion"), QStringLiteral("onion")},
      {QStringLiteral("Orange Juice"), QStringLiteral("beverage-box")},
      {QStringLiteral("Orange Peel"), QStringLiteral("tangerine")},
      {QStringLiteral("Parsley"), QStringLiteral("herb")},
      {QStringLiteral("Pickeled Cucumber"), QStringLiteral("cucumber")},
      {QStringLiteral("Pine Nuts"), QStringLiteral("chestnut")},
      {QStringLiteral("Pineapple"), QStringLiteral("pineapple")},
      {QStringLiteral("Salt"), QStringLiteral("salt")},
      {QStringLiteral("Salt & Pepper"), QStringLiteral("salt")},
      {QStringLiteral("Sliced Lemon"), QStringLiteral("lemon")},
      {QStringLiteral("Smoked Salmon"), QStringLiteral("fish")},
      {QStringLiteral("Spaghetti"), QStringLiteral("spaghetti")},
      {QStringLiteral("Spices"), QStringLiteral("hot-pepper")},
      {QStringLiteral("Sugar"), QStringLiteral("candy")},
      {QStringLiteral("Tartar Cream"), QStringLiteral("jar")},
      {QStringLiteral("Tomato"), QStringLiteral("tomato")},
      {QStringLiteral("Tomatoes"), QStringLiteral("tomato")},
      {QStringLiteral("Veal"), QStringLiteral("cut-of-meat")},
      {QStringLiteral("Vegetable Oil"), QStringLiteral("sunflower")},
      {QStringLiteral("White Bread"), QStringLiteral("bread")},
      {QStringLiteral("White Sugar"), QStringLiteral("candy")},
      {QStringLiteral("Yoghurt"), QStringLiteral("bowl-with-spoon")},
  };
  // "Cream" gives "glass-of-milk" and so "qrc:/artwork/ingredient-glass-of-milk.png". A name
  // without a row raises no error: value() returns an empty string, and the address becomes
  // "qrc:/artwork/ingredient-.png". A new ingredient therefore needs its row above before a meal
  // uses it, since neither the compiler nor this function reports the gap. The prefix keeps these
  // pictures apart from those of meals and categories, which go through artwork() with prefixes of
  // their own.
  return artwork(QStringLiteral("ingredient-") + foods.value(name));
}

// Takes only what a meal's author has to write, the name and the quantity, and fills in the
// picture between them. For "Tomatoes" and "4 pcs." the result has the name "Tomatoes", the
// picture "qrc:/artwork/ingredient-tomato.png" and the quantity "4 pcs.". Both parameters are
// strings, so swapping them still compiles; the quantity would then be looked up as a food. The
// quantity is free text for display, such as "As you Like" or "1-2 Slices", and is not parsed
// here.
Ingredient ingredient(const QString &name, const QString &quantity) {
  return Ingredient(name, ingredientPicture(name), quantity);
}

using Ingredients = QList<Ingredient>;

// The four diet switches of a sample meal, filled by position at the end of each sample() call.
// The order matters, since four bools in the wrong order still compile: {yes, no, no, yes} means
// gluten-free, not lactose-free, not vegan, vegetarian. Vegan stands before vegetarian here, while
// dietVerdictFromFlags() takes vegetarian first, so a list of values can't be carried over from
// one to the other unchanged. A value left off the end of the braces would count as false.
struct Flags {
  bool glutenFree, lactoseFree, vegan, vegetarian;
};

// Turns one row of the table below into a Meal, adding what the samples have in common: the
// language and the way the picture is named. The text and list parameters are taken by value and
// moved on, so temporaries from the table travel into the meal without being copied. Nothing is
// checked or derived from the ingredients: a repeated id, an unknown category or a flag at odds
// with the recipe would pass through as given. Fields that are not set here keep the defaults of
// MealFields, the saving time among them.
Meal sample(QString id, QStringList categories, QString name, Ingredients ingredients,
            QStringList instructions, qint64 minutes, QString complexity, QString affordability, Flags flags) {
  MealFields f;
  // From here on the id has to be read from f.id, because the parameter has been moved from and
  // its content can no longer be relied on. The same goes for the other moved parameters after
  // their own lines.
  f.id = std::move(id);
  f.categories = std::move(categories);
  // Fixed for all samples because their names, ingredients and steps are written in English below;
  // a sample in another language would need this as a parameter.
  f.language = QStringLiteral("en");
  f.name = std::move(name);
  // The picture is named after the meal, so "m3" gives "qrc:/artwork/meal-m3.png" and a new meal
  // needs a drawing under its own id. This line must come after f.id is set: earlier, f.id would
  // not hold the id yet, and every sample would end up with the same address. Changing an id also
  // changes which picture is asked for.
  f.imageUrl = artwork(QStringLiteral("meal-") + f.id);
  f.ingredients = std::move(ingredients);
  f.instructions = std::move(instructions);
  // Whole minutes, also for long recipes: the orange mousse has 240 for the four hours it needs to
  // cool.
  f.durationInMinutes = minutes;
  // Complexity and affordability are passed on as plain words. The table uses "Simple",
  // "Challenging" and "Hard" for the first, and "Affordable", "Pricey" and "Luxurious" for the
  // second. Both are strings side by side in the call, so the compiler notices neither a
  // misspelled word nor a swapped pair.
  f.complexity = std::move(complexity);
  f.affordability = std::move(affordability);
  // Copied by name, so the position of a flag matters only where the braces are written, and the
  // order of these four lines is free.
  f.isGlutenFree = flags.glutenFree;
  f.isLactoseFree = flags.lactoseFree;
  f.isVegan = flags.vegan;
  f.isVegetarian = flags.vegetarian;
  // The fields are complete at this point and are handed over whole; f is not used again, so its
  // strings and lists can be moved rather than copied.
  return Meal(std::move(f));
}

// Short words for the flags, so that the end of each sample() call reads as a row of answers, as
// in {no, yes, yes, yes}. They are ordinary bools and, like the helpers above, visible in this
// source file only.
constexpr bool yes = true;
constexpr bool no = false;

} // namespace

// Hands out a reference to one list that lives until the program ends, so a caller may keep the
// reference for as long as it likes. A caller that wants a changed list has to take a copy: QList
// shares its data until one side is modified, so the copy costs little and the built-in list stays
// as it is.
const QList<Category> &availableCategories() {
  // The position in this list is what counts, not the id: sorted as text, "c10" would come before
  // "c2". Each row repeats its id in the picture name, "c4" with "category-c4", and the two are
  // typed separately, unlike in sample(), where the picture follows from the id. When a row is
  // added or renumbered, both have to change, and so do the category lists of the meals that use
  // the id. As the table stands, each of the ten categories has at least one sample meal.
  static const QList<Category> categories{
      {QStringLiteral("c1"), QStringLiteral("Italian"), 0xFF9C27B0, artwork(QStringLiteral("category-c1"))},
      {QStringLiteral("c2"), QStringLiteral("Quick & Easy"), 0xFFF44336, artwork(QStringLiteral("category-c2"))},
      {QStringLiteral("c3"), QStringLiteral("Hamburgers"), 0xFFFF9800, artwork(QStringLiteral("category-c3"))},
      {QStringLiteral("c4"), QStringLiteral("German"), 0xFFFFC107, artwork(QStringLiteral("category-c4"))},
      {QStringLiteral("c5"), QStringLiteral("Light & Lovely"), 0xFF69F0AE, artwork(QStringLiteral("category-c5"))},
      {QStringLiteral("c6"), QStringLiteral("Sweet"), 0xFFE91E63, artwork(QStringLiteral("category-c6"))},
      {QStringLiteral("c7"), QStringLiteral("Breakfast"), 0xFF03A9F4, artwork(QStringLiteral("category-c7"))},
      {QStringLiteral("c8"), QStringLiteral("Asian"), 0xFF8BC34A, artwork(QStringLiteral("category-c8"))},
      {QStringLiteral("c9"), QStringLiteral("French"), 0xFF2196F3, artwork(QStringLiteral("category-c9"))},
      {QStringLiteral("c10"), QStringLiteral("Summer"), 0xFF009688, artwork(QStringLiteral("category-c10"))},
  };
  return categories;
}

// The first call builds all the meals and, through ingredient(), the drawing table as well; later
// calls only return the reference. The helpers must not call back into this function, because
// entering it again while its static list is still being built is undefined behaviour. What was
// said of the category list holds here too: the reference stays valid until the program ends, and
// changes belong in a copy.
const QList<Meal> &dummyMeals() {
  // Each row gives id, category ids, name, ingredients, steps, minutes, complexity, affordability
  // and flags, in that order. A meal may belong to several categories: "m5" is listed under "c2",
  // "c5" and "c10". An ingredient name may occur twice in one meal, as "White Sugar" does in "m9"
  // with 2 tbsp. and 1 tbsp., so a name is no unique key within a recipe. Steps are shown in list
  // order. A long step is split into adjacent literals that the compiler joins, which is why the
  // first piece ends in a space.
  static const QList<Meal> meals{
      sample(QStringLiteral("m1"), {QStringLiteral("c1"), QStringLiteral("c2")},
             QStringLiteral("Spaghetti with Tomato Sauce"),
             {ingredient(QStringLiteral("Tomatoes"), QStringLiteral("4 pcs.")),
              ingredient(QStringLiteral("Olive Oil"), QStringLiteral("1 tbsp.")),
              ingredient(QStringLiteral("Onion"), QStringLiteral("1 pc.")),
              ingredient(QStringLiteral("Spaghetti"), QStringLiteral("250 g.")),
              ingredient(QStringLiteral("Spices"), QStringLiteral("As you Like")),
              ingredient(QStringLiteral("Cheese"), QStringLiteral("As you Like"))},
             {QStringLiteral("Cut the tomatoes and the onion into small pieces."),
              QStringLiteral("Boil some water - add salt to it once it boils."),
              QStringLiteral("Put the spaghetti into the boiling water - they should be done in about 10 to 12 minutes."),
              QStringLiteral("In the meantime, heaten up some olive oil and add the cut onion."),
              QStringLiteral("After 2 minutes, add the tomato pieces, salt, pepper and your other spices."),
              QStringLiteral("The sauce will be done once the spaghetti are."),
              QStringLiteral("Feel free to add some cheese on top of the finished dish.")},
             20, QStringLiteral("Simple"), QStringLiteral("Affordable"), {no, yes, yes, yes}),
      sample(QStringLiteral("m2"), {QStringLiteral("c2")}, QStringLiteral("Toast Hawaii"),
             {ingredient(QStringLiteral("White Bread"), QStringLiteral("1 Slice")),
              ingredient(QStringLiteral("Ham"), QStringLiteral("1 slice")),
              ingredient(QStringLiteral("Pineapple"), QStringLiteral("1 Slice")),
              ingredient(QStringLiteral("Cheese"), QStringLiteral("1-2 Slices")),
              ingredient(QStringLiteral("Butter"), QStringLiteral("1 tbsp."))},
             {QStringLiteral("Butter one side of the white bread"),
              QStringLiteral("Layer ham, the pineapple and cheese on the white bread"),
              QStringLiteral("Bake the toast for round about 10 minutes in the oven at 200°C")},
             10, QStringLiteral("Simple"), QStringLiteral("Affordable"), {no, no, no, no}),
      sample(QStringLiteral("m3"), {QStringLiteral("c2"), QStringLiteral("c3")},
             QStringLiteral("Classic Hamburger"),
             {ingredient(QStringLiteral("Ground Beef"), QStringLiteral("300 g.")),
              ingredient(QStringLiteral("Tomato"), QStringLiteral("1 Slice")),
              ingredient(QStringLiteral("Pickeled Cucumber"), QStringLiteral("2-3 Slices")),
              ingredient(QStringLiteral("Onion"), QStringLiteral("1 Slice")),
              ingredient(QStringLiteral("Ketchup"), QStringLiteral("As you Like")),
              ingredient(QStringLiteral("Burger Buns"), QStringLiteral("2 Slices"))},
             {QStringLiteral("Form 2 patties"), QStringLiteral("Fry the patties for c. 4 minutes on each side"),
              QStringLiteral("Quickly fry the buns for c. 1 minute on each side"),
              QStringLiteral("Bruch buns with ketchup"),
              QStringLiteral("Serve burger with tomato, cucumber and onion")},
             45, QStringLiteral("Simple"), QStringLiteral("Pricey"), {no, yes, no, no}),
      sample(QStringLiteral("m4"), {QStringLiteral("c4")}, QStringLiteral("Wiener Schnitzel"),
             {ingredient(QStringLiteral("Veal"), QStringLiteral("8 Cutlets")),
              ingredient(QStringLiteral("Eggs"), QStringLiteral("4 pcs.")),
              ingredient(QStringLiteral("Bread Crumps"), QStringLiteral("200 g.")),
              ingredient(QStringLiteral("Flour"), QStringLiteral("100 g.")),
              ingredient(QStringLiteral("Butter"), QStringLiteral("300 ml.")),
              ingredient(QStringLiteral("Vegetable Oil"), QStringLiteral("100 g.")),
              ingredient(QStringLiteral("Salt"), QStringLiteral("1 Pinch")),
              ingredient(QStringLiteral("Sliced Lemon"), QStringLiteral("As you Like"))},
             {QStringLiteral("Tenderize the veal to about 2–4mm, and salt on both sides."),
              QStringLiteral("On a flat plate, stir the eggs briefly with a fork."),
              QStringLiteral("Lightly coat the cutlets in flour then dip into the egg, and finally, coat in breadcrumbs."),
              QStringLiteral("Heat the butter and oil in a large pan (allow the fat to get very hot) and fry the "
                             "schnitzels until golden brown on both sides."),
              QStringLiteral("Make sure to toss the pan regularly so that the schnitzels are surrounded by oil and "
                             "the crumbing becomes ‘fluffy’."),
              QStringLiteral("Remove, and drain on kitchen paper. Fry the parsley in the remaining oil and drain."),
              QStringLiteral("Place the schnitzels on awarmed plate and serve garnishedwith parsley and slices of lemon.")},
             60, QStringLiteral("Challenging"), QStringLiteral("Luxurious"), {no, no, no, no}),
      sample(QStringLiteral("m5"), {QStringLiteral("c2"), QStringLiteral("c5"), QStringLiteral("c10")},
             QStringLiteral("Salad with Smoked Salmon"),
             {ingredient(QStringLiteral("Arugula"), QStringLiteral("100 g.")),
              ingredient(QStringLiteral("Lamb's Lettuce"), QStringLiteral("100 g.")),
              ingredient(QStringLiteral("Parsley"), QStringLiteral("100 g.")),
              ingredient(QStringLiteral("Fennel"), QStringLiteral("100 g.")),
              ingredient(QStringLiteral("Smoked Salmon"), QStringLiteral("200 g.")),
              ingredient(QStringLiteral("Mustard"), QStringLiteral("2 tbsp.")),
              ingredient(QStringLiteral("Balsamic Vinegar"), QStringLiteral("2 tbsp..")),
              ingredient(QStringLiteral("Olive Oil"), QStringLiteral("2 tbsp.")),
              ingredient(QStringLiteral("Salt & Pepper"), QStringLiteral("1 Pinch"))},
             {QStringLiteral("Wash and cut salad and herbs"), QStringLiteral("Dice the salmon"),
              QStringLiteral("Process mustard, vinegar and olive oil into a dessing"),
              QStringLiteral("Prepare the salad"), QStringLiteral("Add salmon cubes and dressing")},
             15, QStringLiteral("Simple"), QStringLiteral("Luxurious"), {yes, yes, no, yes}),
      sample(QStringLiteral("m6"), {QStringLiteral("c6"), QStringLiteral("c10")},
             QStringLiteral("Delicious Orange Mousse"),
             {ingredient(QStringLiteral("Gelatine Sheets"), QStringLiteral("4 Sheets")),
              ingredient(QStringLiteral("Orange Juice"), QStringLiteral("150 ml.")),
              ingredient(QStringLiteral("Sugar"), QStringLiteral("80 g.")),
              ingredient(QStringLiteral("Yoghurt"), QStringLiteral("300 g.")),
              ingredient(QStringLiteral("Cream"), QStringLiteral("200 g.")),
              ingredient(QStringLiteral("Orange Peel"), QStringLiteral("As you Like"))},
             {QStringLiteral("Dissolve gelatine in pot"), QStringLiteral("Add orange juice and sugar"),
              QStringLiteral("Take pot off the stove"), QStringLiteral("Add 2 tablespoons of yoghurt"),
              QStringLiteral("Stir gelatin under remaining yoghurt"),
              QStringLiteral("Cool everything down in the refrigerator"),
              QStringLiteral("Whip the cream and lift it under die orange mass"),
              QStringLiteral("Cool down again for at least 4 hours"), QStringLiteral("Serve with orange peel")},
             240, QStringLiteral("Hard"), QStringLiteral("Affordable"), {yes, no, no, yes}),
      sample(QStringLiteral("m7"), {QStringLiteral("c7")}, QStringLiteral("Pancakes"),
             {ingredient(QStringLiteral("All-Purpose Flour"), QStringLiteral("1 1/2 Cups")),
              ingredient(QStringLiteral("Baking Powder"), QStringLiteral("3 1/2 tsp.")),
              ingredient(QStringLiteral("Salt"), QStringLiteral("1 tsp.")),
              ingredient(QStringLiteral("White Sugar"), QStringLiteral("1 tbsp.")),
              ingredient(QStringLiteral("Milk"), QStringLiteral("1 1/4 Cups")),
              ingredient(QStringLiteral("Egg"), QStringLiteral("1 pc.")),
              ingredient(QStringLiteral("Melted Butter"), QStringLiteral("3 tbsp."))},
             {QStringLiteral("In a large bowl, sift together the flour, baking powder, salt and sugar."),
              QStringLiteral("Make a well in the center and pour in the milk, egg and melted butter; mix until smooth."),
              QStringLiteral("Heat a lightly oiled griddle or frying pan over medium high heat."),
              QStringLiteral("Pour or scoop the batter onto the griddle, using approximately 1/4 cup for each "
                             "pancake. Brown on both sides and serve hot.")},
             20, QStringLiteral("Simple"), QStringLiteral("Affordable"), {yes, no, no, yes}),
      sample(QStringLiteral("m8"), {QStringLiteral("c8")}, QStringLiteral("Creamy Indian Chicken Curry"),
             {ingredient(QStringLiteral("Chicken Breast"), QStringLiteral("4 pcs.")),
              ingredient(QStringLiteral("Onion"), QStringLiteral("1 pc.")),
              ingredient(QStringLiteral("Garlic Cloves"), QStringLiteral("2 pcs.")),
              ingredient(QStringLiteral("Ginger Slices"), QStringLiteral("1 pc.")),
              ingredient(QStringLiteral("Almonds"), QStringLiteral("4 tbsp.")),
              ingredient(QStringLiteral("Cayenne Pepper"), QStringLiteral("1 tbsp.")),
              ingredient(QStringLiteral("Coconut Milk"), QStringLiteral("500 ml."))},
             {QStringLiteral("Slice and fry the chicken breast"),
              QStringLiteral("Process onion, garlic and ginger into paste and sauté everything"),
              QStringLiteral("Add spices and stir fry"),
              QStringLiteral("Add chicken breast + 250ml of water and cook everything for 10 minutes"),
              QStringLiteral("Add coconut milk"), QStringLiteral("Serve with rice")},
             35, QStringLiteral("Challenging"), QStringLiteral("Pricey"), {yes, yes, no, no}),
      sample(QStringLiteral("m9"), {QStringLiteral("c9")}, QStringLiteral("Chocolate Souffle"),
             {ingredient(QStringLiteral("Melted Butter"), QStringLiteral("1 tsp.")),
              ingredient(QStringLiteral("White Sugar"), QStringLiteral("2 tbsp.")),
              ingredient(QStringLiteral("Dark Chocolate"), QStringLiteral("2 oz.")),
              ingredient(QStringLiteral("Butter"), QStringLiteral("1 tbsp.")),
              ingredient(QStringLiteral("All-Purpose Flour"), QStringLiteral("1 tbsp.")),
              ingredient(QStringLiteral("Cold Milk"), QStringLiteral("4 1/3 tbsp.")),
              ingredient(QStringLiteral("Salt"), QStringLiteral("1 Pinch")),
              ingredient(QStringLiteral("Cayenne Pepper"), QStringLiteral("1 Pinch")),
              ingredient(QStringLiteral("Egg Yolk"), QStringLiteral("1 pc.")),
              ingredient(QStringLiteral("Egg Whites"), QStringLiteral("2 pcs.")),
              ingredient(QStringLiteral("Tartar Cream"), QStringLiteral("1 Pinsh")),
              ingredient(QStringLiteral("White Sugar"), QStringLiteral("1 tbsp."))},
             {QStringLiteral("Preheat oven to 190°C. Line a rimmed baking sheet with parchment paper."),
              QStringLiteral("Brush bottom and sides of 2 ramekins lightly with 1 teaspoon melted butter; cover "
                             "bottom and sides right up to the rim."),
              QStringLiteral("Add 1 tablespoon white sugar to ramekins. Rotate ramekins until sugar coats all surfaces."),
              QStringLiteral("Place chocolate pieces in a metal mixing bowl."),
              QStringLiteral("Place bowl over a pan of about 3 cups hot water over low heat."),
              QStringLiteral("Melt 1 tablespoon butter in a skillet over medium heat. Sprinkle in flour. Whisk until "
                             "flour is incorporated into butter and mixture thickens."),
              QStringLiteral("Whisk in cold milk until mixture becomes smooth and thickens. Transfer mixture to bowl "
                             "with melted chocolate."),
              QStringLiteral("Add salt and cayenne pepper. Mix together thoroughly. Add egg yolk and mix to combine."),
              QStringLiteral("Leave bowl above the hot (not simmering) water to keep chocolate warm while you whip "
                             "the egg whites."),
              QStringLiteral("Place 2 egg whites in a mixing bowl; add cream of tartar. Whisk until mixture begins "
                             "to thicken and a drizzle from the whisk stays on the surface about 1 second before "
                             "disappearing into the mix."),
              QStringLiteral("Add 1/3 of sugar and whisk in. Whisk in a bit more sugar about 15 seconds."),
              QStringLiteral("whisk in the rest of the sugar. Continue whisking until mixture is about as thick as "
                             "shaving cream and holds soft peaks, 3 to 5 minutes."),
              QStringLiteral("Transfer a little less than half of egg whites to chocolate."),
              QStringLiteral("Mix until egg whites are thoroughly incorporated into the chocolate."),
              QStringLiteral("Add the rest of the egg whites; gently fold into the chocolate with a spatula, lifting "
                             "from the bottom and folding over."),
              QStringLiteral("Stop mixing after the egg white disappears. Divide mixture between 2 prepared "
                             "ramekins. Place ramekins on prepared baking sheet."),
              QStringLiteral("Bake in preheated oven until scuffles are puffed and have risen above the top of the "
                             "rims, 12 to 15 minutes.")},
             45, QStringLiteral("Hard"), QStringLiteral("Affordable"), {yes, no, no, yes}),
      sample(QStringLiteral("m10"), {QStringLiteral("c2"), QStringLiteral("c5"), QStringLiteral("c10")},
             QStringLiteral("Asparagus Salad with Cherry Tomatoes"),
             {ingredient(QStringLiteral("Aspargus"), QStringLiteral("200 g.")),
              ingredient(QStringLiteral("Pine Nuts"), QStringLiteral("30 g.")),
              ingredient(QStringLiteral("Cherry Tomatoes"), QStringLiteral("300 g.")),
              ingredient(QStringLiteral("Salt & Pepper"), QStringLiteral("1 Pinch")),
              ingredient(QStringLiteral("Olive Oil"), QStringLiteral("2 tsp."))},
             {QStringLiteral("Wash, peel and cut the asparagus"), QStringLiteral("Cook in salted water"),
              QStringLiteral("Salt and pepper the asparagus"), QStringLiteral("Roast the pine nuts"),
              QStringLiteral("Halve the tomatoes"), QStringLiteral("Mix with asparagus, salad and dressing"),
              QStringLiteral("Serve with Baguette")},
             30, QStringLiteral("Simple"), QStringLiteral("Luxurious"), {yes, yes, yes, yes}),
  };
  // Gives out the shared list itself, not a copy, so two callers see the same Meal objects at the
  // same addresses.
  return meals;
}

} // namespace pantrova
