/*
 * Probes a model service with a key and two model names and sums up the answers in one report. The
 * Gemini check asks about one model at a time: read() turns the status and body of a reply into an
 * Answer, and the loop copies that into the report, stopping once the answer concerns the key
 * alone. The OpenAI-compatible check fetches a single list and looks both names up in it.
 * toVariantMap() then flattens the report into words and nested maps.
 */
#include "features/home_and_drawer_screens/services/gemini_access_check.h"

#include "core/error/exceptions_without_message.h"
#include "core/network/gemini_address.h"
#include "core/network/http_client.h"
#include "features/meals/data/services/model_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace pantrova {

namespace {

using Report = GeminiAccessReport;

// With no default label, a compiler can warn when an enumerator is added without a word here. The
// return after the switch covers a value outside the enum.
QString keyWord(Report::Key key) {
  switch (key) {
  case Report::Key::Missing:
    return QStringLiteral("missing");
  case Report::Key::Unchecked:
    return QStringLiteral("unchecked");
  case Report::Key::Accepted:
    return QStringLiteral("accepted");
  case Report::Key::Refused:
    return QStringLiteral("refused");
  case Report::Key::OverQuota:
    return QStringLiteral("overQuota");
  }
  return {};
}

QString modelWord(Report::Model verdict) {
  switch (verdict) {
  case Report::Model::Unchecked:
    return QStringLiteral("unchecked");
  case Report::Model::Works:
    return QStringLiteral("works");
  case Report::Model::NotFound:
    return QStringLiteral("notFound");
  case Report::Model::NotForContent:
    return QStringLiteral("notForContent");
  case Report::Model::NotAName:
    return QStringLiteral("notAName");
  }
  return {};
}

QVariantMap modelMap(const Report::ModelResult &model) {
  return {{QStringLiteral("name"), model.name}, {QStringLiteral("verdict"), modelWord(model.verdict)}};
}

// Each lookup falls back to an empty value, so a body that is not JSON, or has no error in it,
// gives an empty object instead of a failure.
QJsonObject errorObject(const QByteArray &body) {
  return QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
}

// A 400 can have causes other than the key, so read() looks for this reason among the error's
// details before it reports the key as refused.
bool saysKeyInvalid(const QJsonObject &error) {
  for (const QJsonValue &detail : error.value(QStringLiteral("details")).toArray())
    if (detail.toObject().value(QStringLiteral("reason")).toString() == QLatin1String("API_KEY_INVALID"))
      return true;
  return false;
}

// What one catalogue answer says about the key, and about the model when the key passed.
struct Answer {
  Report::Key key;
  // Empty when the answer concerns the key alone; checkGeminiAccess stops asking then.
  std::optional<Report::Model> model;
  QString serviceMessage;
};

Answer read(const HttpReply &reply, const QString &key) {
  const QJsonObject error = errorObject(reply.body);
  // The service's words about a refused key sometimes quote the key back.
  QString message = error.value(QStringLiteral("message")).toString();
  // Replacing an empty text would insert the ellipsis around every character of the message.
  if (!key.isEmpty())
    message.replace(key, QStringLiteral("…"));
  switch (reply.status) {
  case 200: {
    const QJsonArray methods =
        QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("supportedGenerationMethods")).toArray();
    // A reply that lists no methods counts as able to write; only a non-empty list without
    // generateContent, such as one holding just embedContent, gives NotForContent.
    const bool writes = methods.isEmpty() || methods.contains(QStringLiteral("generateContent"));
    return {Report::Key::Accepted, writes ? Report::Model::Works : Report::Model::NotForContent, {}};
  }
  case 400:
    if (saysKeyInvalid(error))
      return {Report::Key::Refused, std::nullopt, message};
    break;
  case 401:
  case 403:
    return {Report::Key::Refused, std::nullopt, message};
  case 404:
    // The key is looked at before the model: a refused key never gets as far as a 404.
    return {Report::Key::Accepted, Report::Model::NotFound, {}};
  case 429:
    return {Report::Key::OverQuota, std::nullopt, message};
  default:
    break;
  }
  // Reached by a 400 without the invalid-key reason and by any status not named above, such as
  // 500.
  throw ServerException();
}

} // namespace

QVariantMap GeminiAccessReport::toVariantMap() const {
  return {{QStringLiteral("key"), keyWord(key)},
          {QStringLiteral("serviceMessage"), serviceMessage},
          {QStringLiteral("text"), modelMap(text)},
          {QStringLiteral("vision"), modelMap(vision)},
          {QStringLiteral("serverModels"), serverModels}};
}

bool isGeminiModelName(const QString &name) {
  // One letter or digit and up to 99 further characters make 1 to 100 in all, so an empty name
  // fails, and so does one with a slash or a question mark.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$"));
  return pattern.match(name).hasMatch();
}

QCoro::Task<GeminiAccessReport> checkGeminiAccess(QString key, QString textModel, QString visionModel,
                                                  std::function<QCoro::Task<bool>()> isNotConnected) {
  Report report;
  report.text.name = textModel.trimmed();
  report.vision.name = visionModel.trimmed();
  key = key.trimmed();
  // Names are judged before the key, so the report marks a bad name even when no key was given.
  for (Report::ModelResult *model : {&report.text, &report.vision})
    if (!isGeminiModelName(model->name))
      model->verdict = Report::Model::NotAName;
  if (key.isEmpty())
    co_return report;
  report.key = Report::Key::Unchecked;
  if (report.text.verdict == Report::Model::NotAName && report.vision.verdict == Report::Model::NotAName)
    co_return report;
  if (co_await isNotConnected())
    throw OfflineException();

  for (Report::ModelResult *model : {&report.text, &report.vision}) {
    if (model->verdict == Report::Model::NotAName)
      continue;
    // The same model twice is asked about once.
    if (model == &report.vision && report.vision.name == report.text.name &&
        report.text.verdict != Report::Model::Unchecked) {
      // Equal names passed the same pattern test, so the text model has been asked by now and its
      // verdict holds for both.
      model->verdict = report.text.verdict;
      continue;
    }
    // An exception from the request or from read() drops the whole report, including a verdict
    // already found for the text model.
    const HttpReply reply = co_await sendHttpRequest(geminiRequest(model->name, {}, key), "GET");
    const Answer answer = read(reply, key);
    report.key = answer.key;
    report.serviceMessage = answer.serviceMessage;
    // This also takes back an earlier verdict: if the text model came out as Works and the vision
    // model then gets a 429, the key ends as OverQuota and both models as Unchecked.
    if (!answer.model) {
      // Refused or over quota: the models stay unchecked, there is no use asking again.
      report.text.verdict = report.text.verdict == Report::Model::NotAName ? Report::Model::NotAName
                                                                            : Report::Model::Unchecked;
      report.vision.verdict = report.vision.verdict == Report::Model::NotAName ? Report::Model::NotAName
                                                                                : Report::Model::Unchecked;
      break;
    }
    model->verdict = *answer.model;
  }
  co_return report;
}

// Names skip the pattern test here because they are only compared with the list, and an empty key
// does not end the check early.
QCoro::Task<GeminiAccessReport> checkOpenAiAccess(QString key, QString textModel, QString visionModel,
                                                  std::function<QCoro::Task<bool>()> isNotConnected) {
  Report report;
  report.text.name = textModel.trimmed();
  report.vision.name = visionModel.trimmed();
  key = key.trimmed();
  if (co_await isNotConnected())
    throw OfflineException();
  try {
    // Only a refused key becomes part of the report; any other failure goes on to the caller.
    report.serverModels = co_await modelClient(Config::Provider::OpenAi).modelNames(key);
  } catch (const KeyRefusedException &) {
    report.key = Report::Key::Refused;
    co_return report;
  }
  report.key = key.isEmpty() ? Report::Key::Missing : Report::Key::Accepted;
  // The match is exact, letter case included: a list holding "llama3:8b" leaves "llama3" as
  // NotFound.
  for (Report::ModelResult *model : {&report.text, &report.vision})
    if (!model->name.isEmpty())
      model->verdict = report.serverModels.contains(model->name) ? Report::Model::Works : Report::Model::NotFound;
  co_return report;
}

} // namespace pantrova
