import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.Home
import Pantrova.App
import Pantrova.Builders
import Pantrova.Meals
import Pantrova.MealScreens
import Pantrova.Testing

// The meal screens in the real window, used with the mouse and the keyboard.
TestCase {
    id: testCase
    name: "MealScreens"
    when: windowShown

    Component {
        id: appComponent
        App {}
    }

    function openApp(width, arabic) {
        GeneralSettings.setLanguage(arabic === true)
        const app = createTemporaryObject(appComponent, null, { width: width || 1001, height: 800 })
        verify(app !== null)
        waitForRendering(app.contentItem)
        return app
    }

    // Walks visual children too: views parent their delegates only visually.
    function findItem(root, name) {
        if (!root)
            return null
        if (root.objectName === name)
            return root
        const kids = root.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findItem(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    function findAll(root, predicate, into) {
        const found = into || []
        if (!root)
            return found
        if (predicate(root))
            found.push(root)
        const kids = root.children || []
        for (let i = 0; i < kids.length; ++i)
            findAll(kids[i], predicate, found)
        return found
    }

    function topScreen(app) {
        return app.stack.currentItem
    }

    function push(app, route, argument) {
        Navigator.push(route, argument)
        tryCompare(Navigator, "currentRoute", route)
        const screen = topScreen(app)
        tryCompare(app.stack, "busy", false)
        waitForRendering(screen)
        return screen
    }

    // The ids of a list of meals, in its order.
    function mealIds(model) {
        const ids = []
        for (let i = 0; i < model.rowCount(); ++i)
            ids.push(model.get(i).id)
        return ids
    }

    // The ids of the built-in categories, in the order of the categories page.
    function categoryIds(app) {
        const model = find(app, "categoriesScreen").model
        const ids = []
        for (let i = 0; i < model.count; ++i)
            ids.push(model.get(i).id)
        return ids
    }

    function removeAllFavorites() {
        // The list shrinks with each removal: take the ids first.
        const ids = mealIds(FavoriteMeals)
        for (const id of ids)
            FavoriteMeals.toggleFavorite(MealCatalog.meal(id))
        tryCompare(FavoriteMeals, "count", 0)
    }

    function cleanup() {
        while (Navigator.depth > 1)
            Navigator.pop()
        removeAllFavorites()
        MealsSettings.resetMealsSettings()
        Shell._setFilters()
        GeneralSettings.resetGeneralSettings()
        Fakes.reset()
    }

    // ---- categories and their meals ----------------------------------------------

    function test_categoryMeals_data() {
        return [
            { tag: "Quick & Easy without filters", category: "categoryItem_c2", vegan: false,
              meals: ["m1", "m2", "m3", "m5", "m10"],
              names: ["Spaghetti with Tomato Sauce", "Toast Hawaii", "Classic Hamburger", "Salad with Smoked Salmon",
                      "Asparagus Salad with Cherry Tomatoes"] },
            { tag: "Quick & Easy, vegan", category: "categoryItem_c2", vegan: true, meals: ["m1", "m10"] },
            { tag: "German, vegan: an empty page", category: "categoryItem_c4", vegan: true, meals: [] },
            { tag: "Light & Lovely has m5", category: "categoryItem_c5", vegan: false, meals: ["m5", "m10"] },
            { tag: "Summer has m5", category: "categoryItem_c10", vegan: false, meals: ["m5", "m6", "m10"] }
        ]
    }

    function test_categoryMeals(data) {
        MealsSettings.isVegan = data.vegan
        Shell._setFilters()
        const app = openApp(1001)
        const categories = find(app, "categoriesScreen")
        const ids = categoryIds(app).map(id => "categoryItem_" + id)
        categories.positionViewAtIndex(ids.indexOf(data.category), GridView.Contain)
        waitForRendering(categories)
        const tile = find(app, data.category)
        verify(tile !== null, "the tile is shown")
        mouseClick(tile)
        tryCompare(Navigator, "currentRoute", "/category-meals")
        const screen = topScreen(app)
        tryCompare(app.stack, "busy", false)
        compare(mealIds(screen.displayedMeals), data.meals)
        const grid = findItem(screen, "categoryMealsGrid")
        compare(grid.count, data.meals.length)
        verify(findItem(screen, "categoryMealsAppBar").visible)
        if (data.names) {
            waitForRendering(grid)
            for (let i = 0; i < data.names.length; ++i) {
                grid.positionViewAtIndex(i, GridView.Contain)
                const card = findItem(grid, "mealItem_" + data.meals[i])
                verify(card !== null)
                compare(findItem(card, "mealTitleText").text, data.names[i])
            }
        }
    }

    function find(app, name) {
        return findItem(app.contentItem, name)
    }

    function test_cardTexts_data() {
        return [
            { tag: "English", arabic: false, minutes: "240 minutes", corner: "right" },
            { tag: "Arabic", arabic: true, minutes: "240 دقيقة", corner: "left" }
        ]
    }

    function test_cardTexts(data) {
        const app = openApp(1001, data.arabic)
        const sweet = push(app, "/category-meals", { "id": "c6", "title": "Sweet" })
        const card = findItem(sweet, "mealItem_m6")
        verify(card !== null)
        compare(findItem(card, "mealInfoDuration").text, data.minutes)
        // The title box rounds its top end corner only: the clip shows only the corner of its
        // rounded backing that lies on the box's own corner.
        const title = findItem(card, "mealTitleText").parent
        const box = title.children[0]
        compare(box.radius, 40)
        verify(title.clip)
        compare(box.y, 0)
        compare(box.y + box.height > title.height, true, "bottom corners clipped")
        if (data.corner === "left") {
            compare(box.x, 0)
            verify(box.x + box.width > title.width)
        } else {
            compare(box.x + box.width, title.width)
            verify(box.x < 0)
        }
        // The title sits at the start: the left in English, the right in Arabic.
        const titleX = title.mapToItem(card, 0, 0).x
        if (data.arabic)
            verify(titleX + title.width > card.width - 30)
        else
            verify(titleX < 30)
        Navigator.pop()
        const lovely = push(app, "/category-meals", { "id": "c5", "title": "Light & Lovely" })
        compare(findItem(lovely, "categoryMealsTitle").text, "These Are Some Light & Lovely Recepies")
    }

    // ---- meal detail ----------------------------------------------------------------

    readonly property var arabicMeal: ({
        id: "604305941", language: "ar", name: "كشري مصري", imageUrl: "not an address",
        ingredients: [{ name: "عدس بني", imageUrl: "qrc:/artwork/ingredient-tomato.png", quantity: "1 كوب" },
                      { name: "أرز", imageUrl: "no picture", quantity: "1 كوب" }],
        instructions: ["اسلق العدس حتى ينضج.", "قدّم الكشري ساخنًا."],
        durationInMinutes: 60, complexity: "متوسط", affordability: "بسعر معقول"
    })

    // A recipe's page says whether it fits: the switches against the recipe's own flags on
    // the spot, the things avoided asked of the model with its ingredients; the banner in
    // the interface's language; a failed question shows none.
    function test_recipeVerdict_data() {
        const ham = '{"verdict":"does_not_fit","reasons":[{"item":"Ham","because":"pork","certain":true}]}'
        return [
            { tag: "switch only", vegan: true, avoided: [], meal: "m2", requests: 0,
              kind: "does_not_fit", text: "Not for you: Animal products (not vegan)" },
            { tag: "switch only, Arabic", arabic: true, vegan: true, avoided: [], meal: "m2", requests: 0,
              kind: "does_not_fit", text: "ليس لك: منتجات حيوانية (ليست نباتية صارمة)" },
            { tag: "avoided", vegan: false, avoided: ["pork"], meal: "m2", answer: ham, requests: 1,
              kind: "does_not_fit", text: "Not for you: Ham (pork)" },
            { tag: "avoided, fits, Arabic", arabic: true, vegan: false, avoided: ["alcohol"], meal: "m2",
              answer: '```json\n{"verdict":"fits","reasons":[]}\n```', requests: 1, kind: "fits", text: "يناسب نظامك الغذائي" },
            { tag: "both, model unsure", vegan: true, avoided: ["gelatin"], meal: "m2",
              answer: '{"verdict":"unsure","reasons":[{"item":"Cheese","because":"rennet","certain":false}]}', requests: 1,
              kind: "does_not_fit", text: "Not for you: Animal products (not vegan)\nNot sure: may contain Cheese" },
            { tag: "failed", vegan: false, avoided: ["pork"], meal: "m2", status: 500, requests: 1 },
            { tag: "nothing chosen", vegan: false, avoided: [], meal: "m2", requests: 0 }
        ]
    }

    function test_recipeVerdict(data) {
        MealsSettings.isVegan = data.vegan
        for (const entry of data.avoided)
            MealsSettings.setAvoided(entry, true)
        Fakes.answerVerdictWith(data.answer || "{}", data.status || 200)
        const app = openApp(1001, data.arabic === true)
        const screen = push(app, "/meal-detail", data.meal)
        const banner = findItem(screen, "mealVerdictBanner")
        verify(banner !== null)
        if (data.kind) {
            tryVerify(() => banner.visible, 5000)
            compare(banner.kind, data.kind)
            compare(findItem(banner, "dietVerdictText").text, data.text)
        } else {
            wait(300)
            verify(!banner.visible)
        }
        const bodies = Fakes.verdictBodies()
        compare(bodies.length, data.requests)
        if (data.requests > 0) {
            // Text only: the ingredient list and the things avoided; the switches stay here.
            verify(bodies[0].includes("Ingredients: White Bread; Ham; Pineapple; Cheese; Butter"), bodies[0])
            verify(bodies[0].includes("Diet: none"))
            verify(!bodies[0].includes("inlineData"))
        }
    }

    function test_detailDirection_data() {
        return [
            { tag: "Arabic meal, English interface", arabic: false, meal: arabicMeal, bodyRtl: true,
              ingredients: "INGREDIENTS", recipe: "RECIPE", backOnLeft: true },
            { tag: "English meal, Arabic interface", arabic: true, meal: "m1", bodyRtl: false,
              ingredients: "المكونات والمقادير", recipe: "طريقة التحضير", backOnLeft: false }
        ]
    }

    function test_detailDirection(data) {
        const app = openApp(1001, data.arabic)
        const screen = push(app, "/meal-detail", data.meal)
        const body = findItem(screen, "mealDetailBody")
        compare(body.LayoutMirroring.enabled, data.bodyRtl)
        compare(findItem(screen, "ingredientsHeading").text, data.ingredients)
        compare(findItem(screen, "recipeHeading").text, data.recipe)
        const back = findItem(screen, "mealDetailBack")
        const backX = back.mapToItem(null, 0, 0).x
        verify(data.backOnLeft ? backX < 100 : backX > app.width - 100, "back button at x " + backX)
        // The name and the first ingredient start on the meal's side.
        const name = findItem(screen, "mealDetailName")
        const list = findItem(screen, "ingredientsList")
        const first = list.itemAtIndex(0)
        const firstX = first.mapToItem(null, 0, 0).x
        verify(data.bodyRtl ? firstX > app.width / 2 : firstX < app.width / 2)
        compare(name.effectiveHorizontalAlignment, data.bodyRtl ? Text.AlignRight : Text.AlignLeft)
        // Ingredient pictures face the reading direction.
        compare(findItem(first, "ingredientPicture").mirrored, data.bodyRtl)
    }

    function test_placeholdersForPicturesThatCannotLoad() {
        const app = openApp(1001)
        const screen = push(app, "/meal-detail", arabicMeal)
        const header = findItem(screen, "mealDetailPicture")
        tryVerify(() => header.failed)
        verify(findItem(header, "placeholder").visible)
        const list = findItem(screen, "ingredientsList")
        const withPicture = findItem(list.itemAtIndex(0), "ingredientPicture")
        tryVerify(() => withPicture.ready)
        const without = findItem(list.itemAtIndex(1), "ingredientPicture")
        tryVerify(() => without.failed)
    }

    function mealWithPicture(id, address, ingredientAddress) {
        return { id: id, language: "en", name: "Pictured", imageUrl: address,
                 ingredients: [{ name: "Rice", imageUrl: ingredientAddress || address, quantity: "1 cup" }],
                 instructions: ["Cook."], durationInMinutes: 10, complexity: "Simple", affordability: "Affordable" }
    }

    // Whatever way a picture fails, the header shows the placeholder, never an empty space.
    function test_placeholderForEveryFailure_data() {
        return [
            { tag: "TLS to a server that speaks none", scheme: "https", name: "dish.png" },
            { tag: "connection closed unanswered", scheme: "http", name: "closed.png", fails: true },
            { tag: "a page, not a picture", scheme: "http", name: "not-a-picture.png", fails: true }
        ]
    }

    function test_placeholderForEveryFailure(data) {
        const app = openApp(1001)
        const screen = push(app, "/meal-detail", mealWithPicture("p-" + data.name, Fakes.pictureAddress(data.scheme, data.name)))
        const header = findItem(screen, "mealDetailPicture")
        if (data.fails)
            tryVerify(() => header.failed, 5000)
        else
            wait(500)
        verify(!header.ready)
        verify(findItem(header, "placeholder").visible)
        waitForRendering(screen)
        // The icon is drawn: the header is not one flat colour.
        const shot = grabImage(header)
        let differs = false
        const corner = shot.pixel(2, 2)
        for (let x = 0; x < header.width && !differs; x += 2)
            differs = !Qt.colorEqual(shot.pixel(x, header.height / 2), corner)
        verify(differs, "the placeholder icon shows")
    }

    // A picture the app loaded once shows again with its server gone, though the server
    // sent no cache headers.
    function test_keptPictureShowsWithItsServerGone() {
        const app = openApp(1001)
        const address = Fakes.pictureAddress("http", "kept.png")
        let screen = push(app, "/meal-detail", mealWithPicture("kept-1", address, "qrc:/artwork/ingredient-tomato.png"))
        tryVerify(() => findItem(screen, "mealDetailPicture").ready, 5000)
        // A header that settles its size while the first load is under way asks again at
        // the new size, so a busy machine may see two requests here.
        const requests = Fakes.pictureRequests()
        verify(requests >= 1)
        Navigator.pop()
        tryCompare(Navigator, "depth", 1)

        Fakes.setPicturesGone(true)
        // As an ingredient the picture is decoded at another size, so it is read again
        // through the network access, not taken from the decoded pictures in memory.
        screen = push(app, "/meal-detail", mealWithPicture("kept-2", "qrc:/artwork/ingredient-tomato.png", address))
        const ingredient = findItem(findItem(screen, "ingredientsList").itemAtIndex(0), "ingredientPicture")
        tryVerify(() => ingredient.ready || ingredient.failed, 5000)
        verify(ingredient.ready, "shown from the disk")
        compare(Fakes.pictureRequests(), requests)
    }

    // Every built-in picture ships with the app.
    function test_builtInPicturesLoad() {
        const app = openApp(1001)
        const screen = push(app, "/meal-detail", "m9")
        const header = findItem(screen, "mealDetailPicture")
        tryVerify(() => header.ready, 3000, "meal picture")
        const list = findItem(screen, "ingredientsList")
        for (let i = 0; i < list.count; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            const picture = findItem(list.itemAtIndex(i), "ingredientPicture")
            tryVerify(() => picture.ready, 3000, "ingredient " + i)
        }
        const categories = categoryIds(app)
        compare(categories.length, 10)
        for (const id of categories)
            verify(find(app, "categoryItem_" + id) !== null)
    }

    function test_seventeenSteps() {
        const app = openApp(1001)
        const screen = push(app, "/meal-detail", "m9")
        const steps = findItem(screen, "recipeSteps")
        compare(steps.count, 17)
        compare(steps.height, 300)
        compare(findItem(steps.itemAtIndex(0), "recipeStepNumber").text, "# 1")
        steps.positionViewAtEnd()
        tryVerify(() => steps.itemAtIndex(16) !== null)
        compare(findItem(steps.itemAtIndex(16), "recipeStepNumber").text, "# 17")
    }

    // ---- favourites ---------------------------------------------------------------------

    function heartOf(root, id) {
        const card = findItem(root, "mealItem_" + id)
        return card ? findItem(card, "favoriteButton") : null
    }

    function openFavorites(app) {
        Navigator.pop()
        tryCompare(Navigator, "depth", 1)
        tryCompare(app.homePage, "opacity", 1)
        // The page going away still lies over the tabs until its slide has ended.
        tryCompare(app.stack, "busy", false, 20000)
        mouseClick(find(app, "tab_1"))
        // On a busy machine the page takes a few seconds to be made and shown.
        tryVerify(() => findItem(app.contentItem, "favoritesGrid") !== null && findItem(app.contentItem, "favoritesGrid").visible, 20000)
        // The tab slides in.
        tryCompare(find(app, "mealTabsPages"), "swiping", false)
        const grid = find(app, "favoritesGrid")
        waitForRendering(grid)
        return grid
    }

    // The question open in the window.
    function askedDialog(app) {
        let dialog = null
        tryVerify(() => (dialog = findChild(app, "customAlretDialog")) !== null && dialog.opened)
        return dialog
    }

    function askedTitle(app) {
        return askedDialog(app).title
    }

    function waitForDialogToClose(app) {
        tryVerify(() => findChild(app, "customAlretDialog") === null)
    }

    function test_favoritesNewestFirstAndRemoveAsks() {
        const app = openApp(1001)
        mouseClick(find(app, "tab_1"))
        tryVerify(() => find(app, "noFavoritesText") !== null && find(app, "noFavoritesText").visible)
        compare(find(app, "noFavoritesText").text, "You Have no Favorites yet - Start Adding Some!")
        mouseClick(find(app, "tab_0"))

        let list = push(app, "/category-meals", { "id": "c2", "title": "Quick & Easy" })
        mouseClick(heartOf(list, "m1"))              // A
        tryCompare(FavoriteMeals, "count", 1)
        mouseClick(heartOf(list, "m2"))              // B
        tryCompare(FavoriteMeals, "count", 2)
        compare(mealIds(FavoriteMeals), ["m2", "m1"])
        verify(heartOf(list, "m1").isFavorite)

        let grid = openFavorites(app)
        compare(grid.count, 2)
        compare(grid.itemAtIndex(0).children[0].meal.id, "m2")

        // Cancel, then a click outside the dialog: the favourite stays.
        const heart = heartOf(grid, "m1")
        mouseClick(heart)
        compare(askedTitle(app), "Confirm Remove?")
        mouseClick(findChild(askedDialog(app), "cancelRemove"))
        waitForDialogToClose(app)
        verify(FavoriteMeals.isMealFavorite("m1"))
        mouseClick(heart)
        askedTitle(app)
        mouseClick(app.contentItem, 5, 5)
        waitForDialogToClose(app)
        verify(FavoriteMeals.isMealFavorite("m1"))

        // Remove: gone, and every heart of that meal is empty again.
        mouseClick(heart)
        askedTitle(app)
        mouseClick(findChild(askedDialog(app), "confirmRemove"))
        waitForDialogToClose(app)
        tryCompare(FavoriteMeals, "count", 1)
        tryCompare(grid, "count", 1)

        list = push(app, "/category-meals", { "id": "c2", "title": "Quick & Easy" })
        verify(!heartOf(list, "m1").isFavorite)
        verify(findItem(heartOf(list, "m1"), "favoriteIcon").visible)
        // Saved again, A comes first.
        mouseClick(heartOf(list, "m1"))
        tryCompare(FavoriteMeals, "count", 2)
        compare(mealIds(FavoriteMeals), ["m1", "m2"])
        grid = openFavorites(app)
        tryCompare(grid, "count", 2)
        compare(grid.itemAtIndex(0).children[0].meal.id, "m1")

        // A meal saved while the list is in view gets a card of its own in front; the cards
        // already shown stay the same cards.
        const shownCards = [grid.itemAtIndex(0), grid.itemAtIndex(1)]
        FavoriteMeals.toggleFavorite(MealCatalog.meal("m3"))
        tryCompare(grid, "count", 3)
        grid.forceLayout()
        compare(grid.itemAtIndex(0).children[0].meal.id, "m3")
        verify(grid.itemAtIndex(1) === shownCards[0] && grid.itemAtIndex(2) === shownCards[1])
    }

    // From the keyboard: Space on a saved meal's heart asks, Escape answers no and leaves
    // the list where it was; Enter asks again and Remove, reached with Tab, removes it.
    function test_heartQuestionFromTheKeyboard() {
        const app = openApp(1001)
        const list = push(app, "/category-meals", { "id": "c2", "title": "Quick & Easy" })
        const heart = heartOf(list, "m1")
        mouseClick(heart)
        tryVerify(() => FavoriteMeals.isMealFavorite("m1"))
        heart.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        const dialog = askedDialog(app)
        compare(dialog.contentItem.parent.Accessible.name, "Confirm Remove?")
        keyClick(Qt.Key_Escape)
        waitForDialogToClose(app)
        verify(FavoriteMeals.isMealFavorite("m1"))
        compare(Navigator.depth, 2)

        heart.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        const again = askedDialog(app)
        const remove = findChild(again, "confirmRemove")
        for (let i = 0; i < 4 && !remove.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(remove.activeFocus)
        keyClick(Qt.Key_Space)
        waitForDialogToClose(app)
        tryVerify(() => !FavoriteMeals.isMealFavorite("m1"))
        compare(Navigator.depth, 2)
    }

    // The texts of the heart's tooltip the window shows now.
    function shownHeartTips(app) {
        return findAll(app.contentItem.parent, item => item.visible && item.opacity > 0
                       && (item.text === "Save to favorites" || item.text === "Remove from favorites"))
               .map(item => item.text)
    }

    // Under the pointer, the meal page's heart says at once what a press would do now.
    function test_heartToolTipFollowsAtOnce() {
        const app = openApp(1001)
        const screen = push(app, "/meal-detail", "m1")
        const heart = findItem(screen, "favoriteButton")
        mouseMove(heart)
        tryVerify(() => shownHeartTips(app).length === 1, 3000)
        compare(shownHeartTips(app), ["Save to favorites"])
        mouseClick(heart)
        tryVerify(() => FavoriteMeals.isMealFavorite("m1"))
        tryVerify(() => shownHeartTips(app).length === 1 && shownHeartTips(app)[0] === "Remove from favorites", 2000,
                  "the tooltip shows " + shownHeartTips(app))
        compare(heart.Accessible.name, "Remove from favorites")
    }

    // ---- search ---------------------------------------------------------------------------

    function openSearch(app) {
        keySequence(StandardKey.Find)
        tryCompare(app.homePage, "currentPageIndex", 1)
        const screen = app.homePage.pageAt(1)
        verify(screen !== null)
        tryVerify(() => screen.field.activeFocus)
        return screen
    }

    function submit(screen, text) {
        screen.field.text = ""
        screen.field.forceActiveFocus()
        keyClicksText(text)
        keyClick(Qt.Key_Return)
    }

    function keyClicksText(text) {
        for (const letter of text)
            keyClick(letter)
    }

    // The lowest row of a field's text ink (the cursor, in the primary colour, left out):
    // the baseline, for letters that sit on it. Read from the whole window, where the field is.
    function inkBottom(app, field) {
        const shot = grabImage(app.contentItem)
        const at = field.mapToItem(app.contentItem, 0, 0)
        let bottom = -1
        for (let y = 4; y < field.height - 4; ++y)
            for (let x = 48; x < field.width - 48; ++x)
                if (shot.red(at.x + x, at.y + y) < 128 && shot.green(at.x + x, at.y + y) < 128
                        && shot.blue(at.x + x, at.y + y) < 128) {
                    bottom = y
                    break
                }
        return bottom
    }

    // Arabic typed into the search field sits on the line Latin text sits on, in the
    // English interface and in the Arabic one.
    function test_arabicSitsOnTheLatinBaseline_data() {
        return [{ tag: "English", arabic: false }, { tag: "Arabic", arabic: true }]
    }

    function test_arabicSitsOnTheLatinBaseline(data) {
        const app = openApp(1001, data.arabic)
        const field = openSearch(app).field
        // Grabbed once it stands still: the page slides in, and the field turns to the
        // direction of its text.
        const settled = () => {
            let lastX = NaN
            tryVerify(() => {
                const x = field.mapToItem(null, 0, 0).x
                const still = x === lastX
                lastX = x
                return still
            })
            waitForRendering(field)
        }
        settled()
        field.text = "Koshari"
        settled()
        const latinBaseline = inkBottom(app, field)
        verify(latinBaseline > 20, "the Latin text is drawn")
        field.text = "كلا كلا"
        settled()
        fuzzyCompare(inkBottom(app, field), latinBaseline, 1)
        field.text = ""
    }

    function test_search() {
        const app = openApp(1001)
        let screen = openSearch(app)
        verify(findItem(screen, "searchInvitation").visible)

        // Only spaces: nothing is sent and the field keeps the keyboard.
        submit(screen, "   ")
        verify(screen.field.activeFocus)
        compare(screen.mealName, null)

        // Outer spaces go.
        submit(screen, "  Koshari  ")
        const result = findItem(screen, "mealSearchResult")
        tryVerify(() => findItem(screen, "mealSearchResult") !== null)
        const card = () => findItem(findItem(screen, "mealSearchResult"), "mealItem_" + (findItem(screen, "mealSearchResult").meal || { id: "" }).id)
        tryVerify(() => findItem(screen, "mealSearchResult").outcome.done, 5000)
        compare(Fakes.dishesAsked(), ["Koshari"])
        // The Arabic recipe reads right to left in the English interface.
        verify(findItem(screen, "searchResultList").LayoutMirroring.enabled)
        verify(card() !== null)

        // The same name in another case, or with spaces, is not asked again.
        submit(screen, "KOSHARI")
        submit(screen, " koshari ")
        compare(Fakes.dishesAsked(), ["Koshari"])

        // After a failure the same name is not retried; another name is.
        Fakes.answerWithStatus(500)
        submit(screen, "Pizza")
        tryVerify(() => findItem(screen, "mealSearchResult").outcome.failed, 5000)
        compare(findItem(screen, "searchError").text, "Something went wrong, please try again later.")
        submit(screen, "pizza")
        compare(Fakes.dishesAsked(), ["Koshari", "Pizza"])
        Fakes.reset()
        submit(screen, "Falafel")
        tryVerify(() => findItem(screen, "mealSearchResult").outcome.done, 5000)
        compare(Fakes.dishesAsked(), ["Falafel"])

        // The search button searches the text as it stands.
        screen.field.text = "  Ful  "
        mouseClick(findItem(screen, "searchIcon"))
        tryVerify(() => Fakes.dishesAsked().length === 2)
        compare(Fakes.dishesAsked()[1], "  Ful  ")

        // Arabic turns the field round; clearing it restores the interface's direction.
        submit(screen, "")
        // (Qt's test keys are ASCII only; the letter arrives as typed text would.)
        screen.field.insert(0, "ف")
        verify(screen.field.LayoutMirroring.enabled)
        mouseClick(findItem(screen, "searchClearButton"))
        compare(screen.field.text, "")
        verify(!screen.field.LayoutMirroring.enabled)
        verify(!findItem(screen, "searchClearButton").visible)

        // Going to the tabs page and back forgets everything.
        mouseClick(find(app, "navItem_0"))
        tryCompare(app.homePage, "currentPageIndex", 0)
        mouseClick(find(app, "navItem_1"))
        tryCompare(app.homePage, "currentPageIndex", 1)
        tryVerify(() => app.homePage.pageAt(1) !== null && app.homePage.pageAt(1) !== screen)
        screen = app.homePage.pageAt(1)
        compare(screen.field.text, "")
        compare(screen.mealName, null)
        verify(findItem(screen, "searchInvitation").visible)
        tryVerify(() => screen.field.activeFocus, 2000, "focused again after 400 ms")
    }

    function test_searchShowsWhatHasArrived_data() {
        return [
            { tag: "en", arabic: false, text: /^Receiving the recipe… \d+\.\d KB$/ },
            { tag: "ar", arabic: true, text: /^جارٍ استلام الوصفة… \d+\.\d كيلوبايت$/ },
        ]
    }

    // While the recipe streams in, the indicator has how much of it has come beneath it;
    // the card replaces both once it is whole.
    function test_searchShowsWhatHasArrived(data) {
        Fakes.holdRecipeAfter(5)
        const app = openApp(1001, data.arabic)
        const screen = openSearch(app)
        submit(screen, "Koshari")
        tryVerify(() => findItem(screen, "searchReceived") !== null && findItem(screen, "searchReceived").visible, 5000)
        const received = findItem(screen, "searchReceived")
        const busy = findItem(screen, "searchProgress")
        verify(busy.visible)
        verify(data.text.test(received.text), received.text)
        verify(received.mapToItem(screen, 0, 0).y >= busy.mapToItem(screen, 0, busy.height).y, "below the indicator")
        verify(received.width <= screen.width)
        const result = findItem(screen, "mealSearchResult")
        verify(result.outcome.loading)
        Fakes.releaseRecipe()
        tryVerify(() => result.outcome.done, 5000)
        verify(!received.visible)
        verify(!busy.visible)
    }

    // Without a key nothing is sent and the page offers the way to the key. That search was
    // never asked, so once a key is set, Enter on the same name sends it.
    function test_searchWithoutAKey() {
        Fakes.setApiKey("")
        const app = openApp(1001)
        let screen = openSearch(app)
        submit(screen, "Koshari")
        const result = findItem(screen, "mealSearchResult")
        tryVerify(() => result.outcome.failed, 5000)
        const notice = findItem(result, "searchMissingApiKey")
        verify(notice.visible)
        verify(!findItem(result, "searchError").visible)
        compare(findItem(notice, "missingApiKeyText").text, "Add your Gemini API key in General Settings to use the AI.")
        compare(Fakes.dishesAsked(), [])

        // The button opens the AI card with the keyboard in the key field.
        mouseClick(findItem(notice, "openAiSettingsButton"))
        tryCompare(Navigator, "currentRoute", "/General-Settings_Screen")
        tryCompare(app.stack, "busy", false)
        const settings = topScreen(app)
        tryVerify(() => settings.aiCard.keyField.activeFocus)
        const top = settings.aiCard.keyField.mapToItem(settings.list, 0, 0).y
        verify(top >= 0 && top < settings.list.height, "the key field is in view")

        Fakes.setApiKey("test-key")
        Navigator.pop()
        tryCompare(Navigator, "depth", 1)
        tryCompare(app.stack, "busy", false)
        compare(app.homePage.pageAt(1), screen)
        compare(screen.field.text, "Koshari")
        mouseClick(screen.field)
        keyClick(Qt.Key_Return)
        tryVerify(() => result.outcome.done, 5000)
        compare(Fakes.dishesAsked(), ["Koshari"])
        verify(!notice.visible)
        // Asked now: the same name again sends nothing.
        keyClick(Qt.Key_Return)
        wait(100)
        compare(Fakes.dishesAsked(), ["Koshari"])
    }

    // Esc goes back from a pushed screen; a click outside the field takes its focus.
    function test_keyboardHabits() {
        const app = openApp(1001)
        const screen = push(app, "/meal-detail", "m1")
        mouseClick(findItem(screen, "favoriteButton"))
        tryVerify(() => FavoriteMeals.isMealFavorite("m1"))
        keyClick(Qt.Key_Escape)
        tryCompare(Navigator, "depth", 1)
        // The home page is back in full view.
        tryCompare(app.stack, "busy", false)
        tryCompare(app.homePage, "opacity", 1)
        compare(app.homePage.x, 0)
        compare(app.homePage.y, 0)
        verify(app.homePage.visible)

        const search = openSearch(app)
        mouseClick(search, search.width / 2, search.height - 20)
        verify(!search.field.activeFocus)

        // Tab reaches the category tiles, Space opens one.
        mouseClick(find(app, "navItem_0"))
        tryCompare(app.homePage, "currentPageIndex", 0)
        const tile = find(app, "categoryItem_c1")
        tile.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(find(app, "categoryItem_c2").activeFocus)
        keyClick(Qt.Key_Space)
        tryCompare(Navigator, "currentRoute", "/category-meals")
        compare(topScreen(app).categoryId, "c2")
        compare(find(app, "categoryItem_c2").Accessible.name, "Quick & Easy")
    }

    // Going back puts the keyboard on what was opened, so a keyboard user carries on from
    // there: the category tile after Esc, the meal card after the back button.
    // A sideways swipe goes from the categories to the favourites and back, the way the
    // tabs lie: leftwards in English, rightwards in Arabic. A swipe too short stays.
    function test_swipeBetweenTheTabs_data() {
        return [{ tag: "en", arabic: false, toFavorites: -1 }, { tag: "ar", arabic: true, toFavorites: 1 }]
    }
    function test_swipeBetweenTheTabs(data) {
        const app = openApp(1001, data.arabic)
        const tabs = find(app, "tabsScreen")
        const pages = find(app, "mealTabsPages")
        const categories = find(app, "categoriesTab")
        compare(tabs.currentIndex, 0)
        // Slowly, so that it does not fling on.
        mouseDrag(pages, pages.width / 2, pages.height / 2, data.toFavorites * 40, 0, Qt.LeftButton, Qt.NoModifier, 150)
        tryCompare(pages, "swiping", false)
        compare(tabs.currentIndex, 0)
        fuzzyCompare(categories.mapToItem(pages, 0, 0).x, 0, 1)

        mouseDrag(pages, pages.width / 2, pages.height / 2, data.toFavorites * pages.width * 0.6, 0)
        tryCompare(tabs, "currentIndex", 1)
        tryCompare(pages, "swiping", false)
        const favorites = find(app, "favoritesTab")
        fuzzyCompare(favorites.mapToItem(pages, 0, 0).x, 0, 1)
        verify(favorites.visible && !categories.visible, "only the tab in view shows")

        mouseDrag(pages, pages.width / 2, pages.height / 2, -data.toFavorites * pages.width * 0.6, 0)
        tryCompare(tabs, "currentIndex", 0)
        tryCompare(pages, "swiping", false)
        fuzzyCompare(categories.mapToItem(pages, 0, 0).x, 0, 1)
    }

    // A card's picture flies into the meal's page header, and back into the card when the
    // page is left, over the list, and is gone once there: one flyer for the window.
    function test_pictureFliesToThePageAndBack() {
        const app = openApp(1001)
        const meals = push(app, "/category-meals", { "id": "c2", "title": "Quick & Easy" })
        const card = findItem(meals, "mealItem_m1")
        const image = findItem(card, "mealImage")
        const flyer = findItem(app.overlayLayer, "heroFlyer")
        let seen = []
        const watch = () => { if (flyer.visible) seen.push(Qt.rect(flyer.x, flyer.y, flyer.width, flyer.height)) }
        flyer.xChanged.connect(watch)
        mouseClick(image)
        tryCompare(Navigator, "currentRoute", "/meal-detail")
        tryVerify(() => seen.length > 0, 3000, "the picture flies in")
        tryVerify(() => !flyer.visible, 3000, "and lands")
        tryCompare(app.stack, "busy", false)
        const header = findItem(topScreen(app), "mealDetailPicture")
        let landed = seen[seen.length - 1]
        const top = header.mapToItem(null, 0, 0)
        fuzzyCompare(landed.x, top.x, 2)
        fuzzyCompare(landed.width, header.width, 2)
        compare(header.opacity, 1)

        seen = []
        mouseClick(findItem(topScreen(app), "mealDetailBack"))
        tryVerify(() => seen.length > 0, 3000, "the picture flies back")
        tryVerify(() => !flyer.visible, 3000, "and lands")
        flyer.xChanged.disconnect(watch)
        // It set off from the page's header, wide as the window, and ended on the card.
        verify(seen[0].width > image.width, "set off wider than the card: " + seen[0].width)
        const home = image.mapToItem(null, 0, 0)
        landed = seen[seen.length - 1]
        fuzzyCompare(landed.x, home.x, 2)
        fuzzyCompare(landed.y, home.y, 2)
        compare(image.opacity, 1)
        tryCompare(Navigator, "currentRoute", "/category-meals")
    }

    function test_goingBackReturnsToTheOpener() {
        const app = openApp(1001)
        find(app, "categoryItem_c1").forceActiveFocus()
        keyClick(Qt.Key_Tab)
        const tile = find(app, "categoryItem_c2")
        verify(tile.activeFocus)
        keyClick(Qt.Key_Space)
        tryCompare(Navigator, "currentRoute", "/category-meals")
        tryCompare(app.stack, "busy", false)
        const meals = topScreen(app)
        verify(!tile.activeFocus)

        const card = findAll(meals, item => item.objectName.startsWith("mealItem_") && item.visible)[0]
        verify(card !== undefined)
        card.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(Navigator, "currentRoute", "/meal-detail")
        tryCompare(app.stack, "busy", false)
        mouseClick(findItem(topScreen(app), "mealDetailBack"))
        tryCompare(Navigator, "currentRoute", "/category-meals")
        tryVerify(() => card.activeFocus, 2000, "the meal card has the keyboard again")

        keyClick(Qt.Key_Escape)
        tryCompare(Navigator, "depth", 1)
        tryVerify(() => tile.activeFocus, 2000, "the category tile has the keyboard again")
        keyClick(Qt.Key_Tab)
        verify(find(app, "categoryItem_c3").activeFocus)
    }
}
