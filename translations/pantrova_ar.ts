<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
    <context>
        <name>DietVerdict</name>
        <message>
            <source>Fits your diet</source>
            <translation>يناسب نظامك الغذائي</translation>
        </message>
        <message>
            <source>Not for you: %1 (%2)</source>
            <translation>ليس لك: %1 (%2)</translation>
        </message>
        <message>
            <source>Not for you: %1</source>
            <translation>ليس لك: %1</translation>
        </message>
        <message>
            <source>Not sure: may contain %1</source>
            <translation>غير متأكد: قد يحتوي على %1</translation>
        </message>
        <message>
            <source>Not for you</source>
            <translation>ليس لك</translation>
        </message>
        <message>
            <source>Not sure</source>
            <translation>غير متأكد</translation>
        </message>
    </context>
    <context>
        <name>AvoidedFoodsCard</name>
        <message>
            <source>Things I avoid</source>
            <translation>أشياء أتجنبها</translation>
        </message>
        <message>
            <source>Remove %1</source>
            <translation>إزالة %1</translation>
        </message>
        <message>
            <source>Add something else, then Enter</source>
            <translation>أضف شيئًا آخر ثم اضغط Enter</translation>
        </message>
        <message>
            <source>Add something you avoid</source>
            <translation>أضف شيئًا تتجنبه</translation>
        </message>
    </context>
    <context>
        <name>AboutCard</name>
        <message>
            <source>Font</source>
            <translation>خط</translation>
        </message>
        <message>
            <source>SIL Open Font License 1.1</source>
            <translation>رخصة SIL للخطوط المفتوحة 1.1</translation>
        </message>
        <message>
            <source>Icons</source>
            <translation>أيقونات</translation>
        </message>
        <message>
            <source>Apache License 2.0</source>
            <translation>رخصة Apache 2.0</translation>
        </message>
        <message>
            <source>The AI Pantrova icon</source>
            <translation>أيقونة AI Pantrova</translation>
        </message>
        <message>
            <source>Artwork</source>
            <translation>رسوم</translation>
        </message>
        <message>
            <source>© 2026 The AI Pantrova developers</source>
            <translation>© 2026 مطورو AI Pantrova</translation>
        </message>
        <message>
            <source>All rights reserved</source>
            <translation>جميع الحقوق محفوظة</translation>
        </message>
        <message>
            <source>About</source>
            <translation>حول التطبيق</translation>
        </message>
        <message>
            <source>AI Pantrova, version %1</source>
            <translation>AI Pantrova، الإصدار %1</translation>
        </message>
        <message>
            <source>© 2026 The AI Pantrova developers. All rights reserved: the app may be installed and used as distributed; no other right is granted.</source>
            <translation>© 2026 مطورو AI Pantrova. جميع الحقوق محفوظة: يجوز تثبيت التطبيق واستخدامه كما وُزّع، ولا يُمنح أي حق آخر.</translation>
        </message>
        <message>
            <source>It ships</source>
            <translation>يضم التطبيق</translation>
        </message>
        <message>
            <source>Read the licence</source>
            <translation>اقرأ الرخصة</translation>
        </message>
    </context>
    <context>
        <name>AiModelCard</name>
        <message>
            <source>The server answered without a key.</source>
            <translation>أجاب الخادم دون مفتاح.</translation>
        </message>
        <message>
            <source>The server accepts this key.</source>
            <translation>يقبل الخادم هذا المفتاح.</translation>
        </message>
        <message>
            <source>The server refused this key.</source>
            <translation>رفض الخادم هذا المفتاح.</translation>
        </message>
        <message>
            <source>The server offers: %1</source>
            <translation>يوفّر الخادم: %1</translation>
        </message>
        <message>
            <source>The server offers no models.</source>
            <translation>لا يوفّر الخادم أي نماذج.</translation>
        </message>
        <message>
            <source>Text model %1 is on the server.</source>
            <translation>نموذج النصوص %1 موجود على الخادم.</translation>
        </message>
        <message>
            <source>Text model %1 is not on the server.</source>
            <translation>نموذج النصوص %1 غير موجود على الخادم.</translation>
        </message>
        <message>
            <source>Name a text model.</source>
            <translation>اكتب اسم نموذج للنصوص.</translation>
        </message>
        <message>
            <source>Vision model %1 is on the server.</source>
            <translation>نموذج الرؤية %1 موجود على الخادم.</translation>
        </message>
        <message>
            <source>Vision model %1 is not on the server.</source>
            <translation>نموذج الرؤية %1 غير موجود على الخادم.</translation>
        </message>
        <message>
            <source>Name a vision model.</source>
            <translation>اكتب اسم نموذج للرؤية.</translation>
        </message>
        <message>
            <source>Google Gemini</source>
            <translation>Google Gemini</translation>
        </message>
        <message>
            <source>Provider: Google Gemini</source>
            <translation>المزوّد: Google Gemini</translation>
        </message>
        <message>
            <source>OpenAI-compatible server</source>
            <translation>خادم متوافق مع OpenAI</translation>
        </message>
        <message>
            <source>Provider: OpenAI-compatible server</source>
            <translation>المزوّد: خادم متوافق مع OpenAI</translation>
        </message>
        <message>
            <source>Set by %1.</source>
            <translation>محدد بواسطة %1.</translation>
        </message>
        <message>
            <source>Recipes and food scans are written by a server that speaks the OpenAI chat completions API: a model server on this machine keeps your photos on it, and needs no key.</source>
            <translation>يكتب الوصفات وفحوص الطعام خادمٌ يتحدث واجهة OpenAI لإكمال المحادثات: خادم نماذج على هذا الجهاز يُبقي صورك عليه، ولا يحتاج إلى مفتاح.</translation>
        </message>
        <message>
            <source>Server address</source>
            <translation>عنوان الخادم</translation>
        </message>
        <message>
            <source>Enter an address that starts with http:// or https://.</source>
            <translation>أدخل عنوانًا يبدأ بـ http:// أو https://.</translation>
        </message>
        <message>
            <source>Up to its /v1, as http://localhost:11434/v1 for a model server on this machine.</source>
            <translation>حتى ‎/v1 منه، مثل http://localhost:11434/v1 لخادم نماذج على هذا الجهاز.</translation>
        </message>
        <message>
            <source>Server key (if it wants one)</source>
            <translation>مفتاح الخادم (إن طلبه)</translation>
        </message>
        <message>
            <source>Server key</source>
            <translation>مفتاح الخادم</translation>
        </message>
        <message>
            <source>Enter a key first.</source>
            <translation>أدخل مفتاحًا أولًا.</translation>
        </message>
        <message>
            <source>Name a model to check the key with.</source>
            <translation>اكتب اسم نموذج ليُفحص المفتاح به.</translation>
        </message>
        <message>
            <source>The service accepts this key.</source>
            <translation>تقبل الخدمة هذا المفتاح.</translation>
        </message>
        <message>
            <source>The service refused this key.</source>
            <translation>رفضت الخدمة هذا المفتاح.</translation>
        </message>
        <message>
            <source>The service accepts this key, but its quota is used up for now.</source>
            <translation>تقبل الخدمة هذا المفتاح، لكن حصته نفدت حاليًا.</translation>
        </message>
        <message>
            <source>Text model %1 works.</source>
            <translation>نموذج النصوص %1 يعمل.</translation>
        </message>
        <message>
            <source>Text model %1 is unknown to the service.</source>
            <translation>نموذج النصوص %1 غير معروف لدى الخدمة.</translation>
        </message>
        <message>
            <source>Text model %1 cannot write answers.</source>
            <translation>نموذج النصوص %1 لا يكتب إجابات.</translation>
        </message>
        <message>
            <source>Vision model %1 works.</source>
            <translation>نموذج الصور %1 يعمل.</translation>
        </message>
        <message>
            <source>Vision model %1 is unknown to the service.</source>
            <translation>نموذج الصور %1 غير معروف لدى الخدمة.</translation>
        </message>
        <message>
            <source>Vision model %1 cannot write answers.</source>
            <translation>نموذج الصور %1 لا يكتب إجابات.</translation>
        </message>
        <message>
            <source>“%1” is not a model name.</source>
            <translation>«%1» ليس اسم نموذج.</translation>
        </message>
        <message>
            <source>%1 is set: its key is used.</source>
            <translation>المتغير %1 مضبوط: مفتاحه هو المستخدَم.</translation>
        </message>
        <message>
            <source>Asking the system keyring…</source>
            <translation>جارٍ سؤال حافظة المفاتيح في النظام…</translation>
        </message>
        <message>
            <source>Your key is kept in the system keyring.</source>
            <translation>مفتاحك محفوظ في حافظة المفاتيح في النظام.</translation>
        </message>
        <message>
            <source>Your key is kept in the settings file, readable only by you. Save it again to move it into the system keyring.</source>
            <translation>مفتاحك محفوظ في ملف الإعدادات، ولا يقرؤه غيرك. احفظه مرة أخرى لنقله إلى حافظة المفاتيح في النظام.</translation>
        </message>
        <message>
            <source>No system keyring answered, so your key is kept in the settings file, readable only by you.</source>
            <translation>لم تستجب حافظة مفاتيح في النظام، لذا يُحفظ مفتاحك في ملف الإعدادات، ولا يقرؤه غيرك.</translation>
        </message>
        <message>
            <source>No key yet. A key you save is kept in the system keyring.</source>
            <translation>لا يوجد مفتاح بعد. المفتاح الذي تحفظه يُحفظ في حافظة المفاتيح في النظام.</translation>
        </message>
        <message>
            <source>No key yet. No system keyring answered: a key you save is kept in the settings file, readable only by you.</source>
            <translation>لا يوجد مفتاح بعد. لم تستجب حافظة مفاتيح في النظام: المفتاح الذي تحفظه يُحفظ في ملف الإعدادات، ولا يقرؤه غيرك.</translation>
        </message>
        <message>
            <source>AI model</source>
            <translation>نموذج الذكاء الاصطناعي</translation>
        </message>
        <message>
            <source>Recipes and food scans are written by Google's Gemini, with your own API key. You can get a key free of charge from Google AI Studio.</source>
            <translation>تكتب Gemini من Google الوصفات ونتائج مسح الطعام، بمفتاح API الخاص بك. يمكنك الحصول على مفتاح مجانًا من Google AI Studio.</translation>
        </message>
        <message>
            <source>Get a key</source>
            <translation>احصل على مفتاح</translation>
        </message>
        <message>
            <source>Gemini API key</source>
            <translation>مفتاح Gemini API</translation>
        </message>
        <message>
            <source>A key ending in %1 is set</source>
            <translation>يوجد مفتاح ينتهي بـ %1</translation>
        </message>
        <message>
            <source>A key is set</source>
            <translation>يوجد مفتاح</translation>
        </message>
        <message>
            <source>Replace key</source>
            <translation>استبدال المفتاح</translation>
        </message>
        <message>
            <source>Paste your key here</source>
            <translation>الصق مفتاحك هنا</translation>
        </message>
        <message>
            <source>Paste the new key here</source>
            <translation>الصق المفتاح الجديد هنا</translation>
        </message>
        <message>
            <source>Hide the key</source>
            <translation>إخفاء المفتاح</translation>
        </message>
        <message>
            <source>Show the key</source>
            <translation>إظهار المفتاح</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>لصق</translation>
        </message>
        <message>
            <source>Save key</source>
            <translation>حفظ المفتاح</translation>
        </message>
        <message>
            <source>Remove key</source>
            <translation>إزالة المفتاح</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>إلغاء</translation>
        </message>
        <message>
            <source>Text model (recipes)</source>
            <translation>نموذج النصوص (الوصفات)</translation>
        </message>
        <message>
            <source>Vision model (food scans)</source>
            <translation>نموذج الصور (مسح الطعام)</translation>
        </message>
        <message>
            <source>%1 follows Google's newest stable Flash model and reads text and pictures alike. gemini-pro and gemini-pro-vision, which the app was first made with, have been retired by Google.</source>
            <translation>يتبع %1 أحدث نموذج Flash مستقر من Google، ويقرأ النصوص والصور معًا. أما gemini-pro وgemini-pro-vision، اللذان صُنع بهما التطبيق أول مرة، فقد أوقفتهما Google.</translation>
        </message>
        <message>
            <source>Check</source>
            <translation>تحقّق</translation>
        </message>
        <message>
            <source>The service said: %1</source>
            <translation>قالت الخدمة: %1</translation>
        </message>
    </context>
    <context>
        <name>AiSettings</name>
        <message>
            <source>The AI server could not be reached.</source>
            <translation>تعذّر الوصول إلى خادم الذكاء الاصطناعي.</translation>
        </message>
        <message>
            <source>The Gemini service could not be reached.</source>
            <translation>تعذّر الوصول إلى خدمة Gemini.</translation>
        </message>
        <message>
            <source>The keyring refused to keep the key.</source>
            <translation>رفضت حافظة المفاتيح حفظ المفتاح.</translation>
        </message>
        <message>
            <source>The key could not be saved.</source>
            <translation>تعذّر حفظ المفتاح.</translation>
        </message>
    </context>
    <context>
        <name>App</name>
        <message>
            <source>Favorite Scans</source>
            <translation>المسوحات المفضلة</translation>
        </message>
        <message>
            <source>Meals</source>
            <translation>وجبات</translation>
        </message>
        <message>
            <source>Meal</source>
            <translation>وجبة</translation>
        </message>
        <message>
            <source>Meals Settings</source>
            <translation>إعدادات الوجبات</translation>
        </message>
        <message>
            <source>General Settings</source>
            <translation>الإعدادات العامة</translation>
        </message>
        <message>
            <source>Scan Result</source>
            <translation>نتيجة المسح</translation>
        </message>
    </context>
    <context>
        <name>ImagePicker</name>
        <message>
            <source>Pick a picture</source>
            <translation>اختر صورة</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>الصور</translation>
        </message>
    </context>
    <context>
        <name>CodeContainer</name>
        <message>
            <source>Copy</source>
            <translation>نسخ</translation>
        </message>
        <message>
            <source>Select all</source>
            <translation>تحديد الكل</translation>
        </message>
    </context>
    <context>
        <name>ColorPicker</name>
        <message>
            <source>Color</source>
            <translation>اللون</translation>
        </message>
    </context>
    <context>
        <name>ColorsRow</name>
        <message>
            <source>Green</source>
            <translation>أخضر</translation>
        </message>
        <message>
            <source>Blue grey</source>
            <translation>رمادي مزرق</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>أحمر</translation>
        </message>
        <message>
            <source>Pink</source>
            <translation>وردي</translation>
        </message>
        <message>
            <source>Purple</source>
            <translation>بنفسجي</translation>
        </message>
        <message>
            <source>Indigo</source>
            <translation>نيلي</translation>
        </message>
        <message>
            <source>Amber</source>
            <translation>كهرماني</translation>
        </message>
        <message>
            <source>Blue</source>
            <translation>أزرق</translation>
        </message>
        <message>
            <source>Teal</source>
            <translation>أزرق مخضر</translation>
        </message>
        <message>
            <source>Lime</source>
            <translation>ليموني</translation>
        </message>
        <message>
            <source>Deep orange</source>
            <translation>برتقالي غامق</translation>
        </message>
        <message>
            <source>Brown</source>
            <translation>بني</translation>
        </message>
    </context>
    <context>
        <name>CopyCode</name>
        <message>
            <source>Copy code</source>
            <translation>إنسخ الكود</translation>
        </message>
        <message>
            <source>Copid!</source>
            <translation>تم النسخ!</translation>
        </message>
    </context>
    <context>
        <name>CustomBackButton</name>
        <message>
            <source>Back</source>
            <translation>رجوع</translation>
        </message>
    </context>
    <context>
        <name>ErrorTexts</name>
        <message>
            <source>Add the name of your AI server's model in General Settings to use the AI.</source>
            <translation>أضف اسم نموذج خادم الذكاء الاصطناعي الخاص بك في الإعدادات العامة لاستخدام الذكاء الاصطناعي.</translation>
        </message>
        <message>
            <source>You are currently offline</source>
            <translation>أنت غير متصل بالانترنت</translation>
        </message>
        <message>
            <source>Something went wrong, please try again later.</source>
            <translation>حدث خطأ ما ، الرجاء المحاولة في قت لاحق</translation>
        </message>
        <message>
            <source>Sorry, there is no result for your search, the result has been filtered.</source>
            <translation>عذرًا، لا توجد نتائج لبحثك، تم تصفية النتيجة.</translation>
        </message>
        <message>
            <source>Not Able To read data from Local Device</source>
            <translation>غير قادر على قرائة البيانات من داخل الجهاز</translation>
        </message>
        <message>
            <source>Not Able To Save data To Local Device</source>
            <translation>غير قادر على حفظ البيانات داخل الجهاز المحلي</translation>
        </message>
        <message>
            <source>Not able to save files to local device storage.</source>
            <translation>غير قادر على حفظ الملفات على مساحة تخزين الجهاز المحلي.</translation>
        </message>
        <message>
            <source>Not able to delete files from local device storage.</source>
            <translation>غير قادر على حذف الملفات من مساحة تخزين الجهاز المحلي.</translation>
        </message>
        <message>
            <source>An unexpected error happened.</source>
            <translation>حدث خطأ غير متوقع.</translation>
        </message>
        <message>
            <source>Add your Gemini API key in General Settings to use the AI.</source>
            <translation>أضف مفتاح Gemini API الخاص بك في الإعدادات العامة لاستخدام الذكاء الاصطناعي.</translation>
        </message>
    </context>
    <context>
        <name>GeneralSettingsScreen</name>
        <message>
            <source>General Settings</source>
            <translation>الإعدادات العامة</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>اللغة</translation>
        </message>
        <message>
            <source>Display Arabic Language</source>
            <translation>عرض اللغة العربية</translation>
        </message>
        <message>
            <source>Theme Mode</source>
            <translation>السمات</translation>
        </message>
        <message>
            <source>Display Dark Theme</source>
            <translation>عرض الوضع المظلم</translation>
        </message>
    </context>
    <context>
        <name>FoodScanQuestions</name>
        <message>
            <source>Overview</source>
            <translation>نظرة عامة</translation>
        </message>
        <message>
            <source>Unveiling Contents and Caloric Breakdown</source>
            <translation>كشف المحتويات وتفكيك السعرات الحرارية</translation>
        </message>
        <message>
            <source>Nutritional Evaluation</source>
            <translation>تقييم تغذوي</translation>
        </message>
        <message>
            <source>Healthiness and Benefits of Featured Foods</source>
            <translation>الصحة والفوائد من الأطعمة المميزة</translation>
        </message>
        <message>
            <source>Comprehensive Nutrition Analysis</source>
            <translation>تحليل التغذية الشامل</translation>
        </message>
        <message>
            <source>Facts and Summaries</source>
            <translation>الحقائق والملخصات</translation>
        </message>
        <message>
            <source>Ingredient Inquiry</source>
            <translation>استفسار عن المكونات</translation>
        </message>
        <message>
            <source>Unveiling Dietary Preferences and Status</source>
            <translation>كشف تفضيلاتك الغذائية والحالة الصحية</translation>
        </message>
        <message>
            <source>How To Prepare It</source>
            <translation>كيفية إعداده</translation>
        </message>
        <message>
            <source>How to Prepare it at Home</source>
            <translation>كيفية إعداده في المنزل</translation>
        </message>
    </context>
    <context>
        <name>FoodScanScreen</name>
        <message>
            <source>Favorites</source>
            <translation>المفضلة</translation>
        </message>
        <message>
            <source>Open navigation menu</source>
            <translation>فتح قائمة التنقل</translation>
        </message>
        <message>
            <source>Scan Food With AI</source>
            <translation>مسح الطعام باستخدام الذكاء الاصطناعي</translation>
        </message>
        <message>
            <source>Get Image to Scan</source>
            <translation>الحصول على صورة طعام للمسح</translation>
        </message>
        <message>
            <source>Drop the picture to scan it</source>
            <translation>أفلت الصورة لمسحها</translation>
        </message>
    </context>
    <context>
        <name>LoadingSearchInTheImage</name>
        <message>
            <source>Scanning the picture</source>
            <translation>جارٍ مسح الصورة</translation>
        </message>
    </context>
    <context>
        <name>ResultNote</name>
        <message>
            <source>Copy</source>
            <translation>نسخ</translation>
        </message>
        <message>
            <source>Select all</source>
            <translation>تحديد الكل</translation>
        </message>
    </context>
    <context>
        <name>SaveFoodScanningResultButton</name>
        <message>
            <source>Remove from favorites</source>
            <translation>إزالة من المفضلات</translation>
        </message>
        <message>
            <source>Save to favorites</source>
            <translation>حفظ في المفضلات</translation>
        </message>
    </context>
    <context>
        <name>FavoritesScreen</name>
        <message>
            <source>You Have no Favorites yet - Start Adding Some!</source>
            <translation>ليس لديك مفضلات بعد - ابدأ بإضافة بعض!</translation>
        </message>
    </context>
    <context>
        <name>HomePage</name>
        <message>
            <source>Meals</source>
            <translation>وجبات</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>بحث</translation>
        </message>
        <message>
            <source>Scan Food</source>
            <translation>مسح الطعام</translation>
        </message>
    </context>
    <context>
        <name>MainAppBar</name>
        <message>
            <source>Hi  👋 </source>
            <translation>مرحبًا  👋 </translation>
        </message>
        <message>
            <source>WHAT DO YOU WANT TO EAT ?</source>
            <translation>ما الذي ترغب في تناوله؟</translation>
        </message>
        <message>
            <source>Open navigation menu</source>
            <translation>فتح قائمة التنقل</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>بحث</translation>
        </message>
        <message>
            <source>CATEGORIES</source>
            <translation>الفئات</translation>
        </message>
        <message>
            <source>Favorites</source>
            <translation>المفضلة</translation>
        </message>
    </context>
    <context>
        <name>MainDrawer</name>
        <message>
            <source>           AI Pantrova App
Download from the Play Store

</source>
            <translation>تطبيق AI Pantrova 
 لتحميل التطبيق من جوجل بلاي

</translation>
        </message>
        <message>
            <source>Home</source>
            <translation>الرئيسية</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>الحساب الشخصي</translation>
        </message>
        <message>
            <source>Meals Settings</source>
            <translation>إعدادات الوجبات</translation>
        </message>
        <message>
            <source>General Settings</source>
            <translation>الإعدادات العامة</translation>
        </message>
        <message>
            <source>Share</source>
            <translation>شارك التطبيق</translation>
        </message>
        <message>
            <source>Privacy Policy</source>
            <translation>سياسة الخصوصية</translation>
        </message>
    </context>
    <context>
        <name>MealsSettingsScreen</name>
        <message>
            <source>Meals Settings</source>
            <translation>إعدادات الوجبات</translation>
        </message>
        <message>
            <source>Adjust your Meals Selection</source>
            <translation>تعديل اختيارات وجباتك</translation>
        </message>
        <message>
            <source>Gluten-Free</source>
            <translation>خالي من الجلوتين</translation>
        </message>
        <message>
            <source>Lactose-Free</source>
            <translation>خالي من اللاكتوز</translation>
        </message>
        <message>
            <source>Vegetarian</source>
            <translation>نباتي</translation>
        </message>
        <message>
            <source>Vegan</source>
            <translation>نباتي صارم (فيجان)</translation>
        </message>
        <message>
            <source>Display %1 Meals</source>
            <translation>عرض وجبات %1</translation>
        </message>
    </context>
    <context>
        <name>MissingApiKeyNotice</name>
        <message>
            <source>Open General Settings</source>
            <translation>افتح الإعدادات العامة</translation>
        </message>
    </context>
    <context>
        <name>ModelChoice</name>
        <message>
            <source>Set by %1.</source>
            <translation>يضبطه %1.</translation>
        </message>
        <message>
            <source>“%1” is not a model name.</source>
            <translation>«%1» ليس اسم نموذج.</translation>
        </message>
    </context>
    <context>
        <name>MealDetailScreen</name>
        <message>
            <source>INGREDIENTS</source>
            <translation>المكونات والمقادير</translation>
        </message>
        <message>
            <source>RECIPE</source>
            <translation>طريقة التحضير</translation>
        </message>
    </context>
    <context>
        <name>FavoriteHeartButton</name>
        <message>
            <source>Remove from favorites</source>
            <translation>إزالة من المفضلات</translation>
        </message>
        <message>
            <source>Save to favorites</source>
            <translation>حفظ في المفضلات</translation>
        </message>
        <message>
            <source>Confirm Remove?</source>
            <translation>تأكيد الإزالة؟</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>إزالة</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>إلغاء</translation>
        </message>
    </context>
    <context>
        <name>MealToggleFavoriteButton</name>
        <message>
            <source>Are you sure you want to remove this Meal from Favorites?</source>
            <translation>هل أنت متأكد أنك تريد إزالة هذا الوجبة من المفضلات؟</translation>
        </message>
    </context>
    <context>
        <name>NounsInDiffLanguages</name>
        <message>
            <source>%1 minute</source>
            <translation>%1 دقيقة</translation>
        </message>
        <message>
            <source>2 minutes</source>
            <translation>دقيقتين</translation>
        </message>
        <message>
            <source>%1 minutes</source>
            <comment>3 to 10</comment>
            <translation>%1 دقائق</translation>
        </message>
        <message>
            <source>%1 minutes</source>
            <comment>11 and more</comment>
            <translation>%1 دقيقة</translation>
        </message>
    </context>
    <context>
        <name>ResetButton</name>
        <message>
            <source>Reset to default</source>
            <translation>إعادة إلى الوضع الافتراضي</translation>
        </message>
    </context>
    <context>
        <name>SearchField</name>
        <message>
            <source>Search Meals Using AI</source>
            <translation>بحث عن وجبات باستخدام الذكاء الإصطناعي</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>إزالة</translation>
        </message>
    </context>
    <context>
        <name>SearchIcon</name>
        <message>
            <source>Search</source>
            <translation>بحث</translation>
        </message>
    </context>
    <context>
        <name>MealSearchResult</name>
        <message>
            <source>Receiving the recipe… %1 KB</source>
            <translation>جارٍ استلام الوصفة… %1 كيلوبايت</translation>
        </message>
    </context>
    <context>
        <name>SearchScreen</name>
        <message>
            <source>Open navigation menu</source>
            <translation>فتح قائمة التنقل</translation>
        </message>
    </context>
    <context>
        <name>ShareFoodScanningResultButton</name>
        <message>
            <source>Share as PDF</source>
            <translation>مشاركة كملف PDF</translation>
        </message>
    </context>
    <context>
        <name>ShareSheet</name>
        <message>
            <source>Share</source>
            <translation>مشاركة</translation>
        </message>
        <message>
            <source>Copy file location</source>
            <translation>نسخ موقع الملف</translation>
        </message>
        <message>
            <source>Copy text</source>
            <translation>نسخ النص</translation>
        </message>
        <message>
            <source>Open file</source>
            <translation>فتح الملف</translation>
        </message>
        <message>
            <source>Show in folder</source>
            <translation>إظهار في المجلد</translation>
        </message>
        <message>
            <source>Send by e-mail</source>
            <translation>إرسال بالبريد الإلكتروني</translation>
        </message>
        <message>
            <source>Saved in</source>
            <translation>تم الحفظ في</translation>
        </message>
        <message>
            <source>Copied</source>
            <translation>تم النسخ</translation>
        </message>
    </context>
    <context>
        <name>ShareWithState</name>
        <message>
            <source>Taking screenshots of the results...</source>
            <translation>أخذ لقطات شاشة للنتائج...</translation>
        </message>
        <message>
            <source>Converting screenshots to PDF...</source>
            <translation>تحويل لقطات الشاشة إلى PDF...</translation>
        </message>
        <message>
            <source>Preparing the PDF to be saved at Desktop...</source>
            <translation>تحضير ملف PDF للحفظ على سطح المكتب...</translation>
        </message>
        <message>
            <source>Error happened, Couldn't share the PDF!!!</source>
            <translation>حدث خطأ، لم يتمكن من مشاركة ملف PDF!!!</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>حسناً</translation>
        </message>
    </context>
    <context>
        <name>AllFavoriteFoodScanScreen</name>
        <message>
            <source>Favorite Scans</source>
            <translation>المسوحات المفضلة</translation>
        </message>
        <message>
            <source>You Have no Favorites yet - Start Adding Some!</source>
            <translation>ليس لديك مفضلات بعد - ابدأ بإضافة بعض!</translation>
        </message>
    </context>
    <context>
        <name>DeleteFromFavoriteButton</name>
        <message>
            <source>Are you sure you want to remove this Scan result from Favorites?</source>
            <translation>هل أنت متأكد أنك تريد إزالة نتيجة هذا المسح من المفضلات؟</translation>
        </message>
    </context>
    <context>
        <name>FavoriteFoodScanScreen</name>
        <message>
            <source>Favorite scan</source>
            <translation>مسح مفضل</translation>
        </message>
    </context>
    <context>
        <name>FoodScanItem</name>
        <message>
            <source>Favorite scan of %1</source>
            <translation>مسح مفضل بتاريخ %1</translation>
        </message>
        <message>
            <source>%1, scanned on %2</source>
            <translation>%1، مُسح بتاريخ %2</translation>
        </message>
    </context>
    <context>
        <name>NumberOfQuestionResultsChecked</name>
        <message>
            <source>%1 of %2 questions answered</source>
            <translation>أُجيب عن %1 من %2 أسئلة</translation>
        </message>
    </context>
    <context>
        <name>FileDialog</name>
        <message>
            <extracomment>Qt Quick Dialogs' built-in file dialog, which Qt ships no Arabic for; kept by hand.</extracomment>
            <source>File name</source>
            <translation>اسم الملف</translation>
        </message>
        <message>
            <extracomment>Qt Quick Dialogs' built-in file dialog, which Qt ships no Arabic for; kept by hand.</extracomment>
            <source>Filter</source>
            <translation>التصفية</translation>
        </message>
    </context>
</TS>
