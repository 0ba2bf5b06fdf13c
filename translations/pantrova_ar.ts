<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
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
        <name>Builders</name>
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
        <name>MealToggleFavoriteButton</name>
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
            <source>Are you sure you want to remove this Meal from Favorites?</source>
            <translation>هل أنت متأكد أنك تريد إزالة هذا الوجبة من المفضلات؟</translation>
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
        <name>NotAvailablePage</name>
        <message>
            <source>Back</source>
            <translation>رجوع</translation>
        </message>
        <message>
            <source>Not available yet</source>
            <translation>غير متاح بعد</translation>
        </message>
        <message>
            <source>This part of AI Pantrova is still being built and will arrive in a coming version.</source>
            <translation>هذا الجزء من AI Pantrova قيد الإنشاء وسيصل في إصدار قادم.</translation>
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
        <name>PageAppBar</name>
        <message>
            <source>Open navigation menu</source>
            <translation>فتح قائمة التنقل</translation>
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
        <name>SearchScreen</name>
        <message>
            <source>Open navigation menu</source>
            <translation>فتح قائمة التنقل</translation>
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
    </context>
</TS>
