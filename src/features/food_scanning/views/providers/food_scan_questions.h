#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace pantrova {

// The overview tab and the four question choices a scan offers. The label, title and icon
// are shown by the screens (label and title translated at the moment they are read); the
// prompt is sent to the vision model after the overview answer.
struct FoodScanQuestion {
  const char *label;  // English source text, context "FoodScanQuestions"
  const char *title;  // English source text, context "FoodScanQuestions"
  const char *icon;   // Material icon name
  const char *englishPrompt; // null for the overview
  const char *arabicPrompt;  // null for the overview
};

inline constexpr int foodScanQuestionCount = 4;

// The overview (not a question choice; the first tab).
const FoodScanQuestion &foodScanOverview();
// Choices 0 to 3: nutritional evaluation, nutrition analysis, ingredient inquiry, how to
// prepare it.
const std::array<FoodScanQuestion, foodScanQuestionCount> &foodScanQuestions();

// The four prompts in `languageCode` ("ar", else English). They are fixed texts, not
// catalogue entries: the model answers them, and they go out byte for byte as written.
QStringList foodScanPrompts(const QString &languageCode);

// Label and title in the interface language current now.
QString foodScanLabel(const FoodScanQuestion &question);
QString foodScanTitle(const FoodScanQuestion &question);

// The five tabs of a scan as the screens read them (the singleton `ScanChoices`): the
// overview, then question choices 0 to 3, from the list above. Labels and titles follow the
// interface language.
class ScanChoices : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int count READ count CONSTANT)
  Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY languageChanged)
  Q_PROPERTY(QStringList titles READ titles NOTIFY languageChanged)
  Q_PROPERTY(QStringList icons READ icons CONSTANT)

public:
  explicit ScanChoices(QObject *parent = nullptr);

  static int count() { return 1 + foodScanQuestionCount; }
  static QStringList tabLabels();
  static QStringList titles();
  static QStringList icons();

Q_SIGNALS:
  void languageChanged();
};

} // namespace pantrova
