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
            <source>Error happened, Couldn&apos;t share the PDF!!!</source>
            <translation>حدث خطأ، لم يتمكن من مشاركة ملف PDF!!!</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>حسناً</translation>
        </message>
    </context>
</TS>
