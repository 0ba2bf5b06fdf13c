#include "core/network/network_info.h"

#include "core/config/config.h"
#include "core/network/openai_address.h"

#include <QCoro/QCoroSignal>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace pantrova {

QCoro::Task<bool> NetworkInfo::isNotConnected() {
  if (modelServerIsOnThisMachine())
    co_return false;
  co_return !(co_await isConnected());
}

SystemHostResolver::SystemHostResolver() : m_context(std::make_unique<QObject>()) {}
SystemHostResolver::~SystemHostResolver() = default;

int SystemHostResolver::lookup(const QString &hostName, Callback done) {
  return QHostInfo::lookupHost(hostName, m_context.get(), [done = std::move(done)](const QHostInfo &info) { done(info); });
}

void SystemHostResolver::abort(int lookupId) { QHostInfo::abortHostLookup(lookupId); }

namespace {

// Whether `host` can be handed to a resolver at all: an address literal, or a name whose
// ASCII form has labels of 1 to 63 letters, digits, hyphens or underscores, 253 at most.
bool isWellFormedHostName(const QString &host) {
  if (host.isEmpty())
    return false;
  if (!QHostAddress(host).isNull())
    return true;
  QString name = host;
  if (name.endsWith(QLatin1Char('.')))
    name.chop(1);
  const QByteArray ace = QUrl::toAce(name);
  if (ace.isEmpty() || ace.size() > 253)
    return false;
  for (const QByteArray &label : ace.split('.')) {
    if (label.isEmpty() || label.size() > 63 || label.startsWith('-') || label.endsWith('-'))
      return false;
    for (const char c : label) {
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
      if (!allowed)
        return false;
    }
  }
  return true;
}

// One pending lookup and its time limit. The resolver may answer before we start waiting,
// so the outcome is kept as well as signalled. A precise timer: a coarse one may fire a few
// percent early, and "5 seconds" is what users are promised before "offline".
class PendingLookup : public QObject {
  Q_OBJECT
public:
  explicit PendingLookup(std::chrono::milliseconds limit) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(limit);
    connect(&m_timer, &QTimer::timeout, this, [this] {
      if (!settled) {
        settled = true;
        Q_EMIT finished();
      }
    });
    m_timer.start();
  }

  bool settled = false;
  std::optional<QHostInfo> answer;

  void settle(const QHostInfo &info) {
    if (settled)
      return;
    settled = true;
    m_timer.stop();
    answer = info;
    Q_EMIT finished();
  }

Q_SIGNALS:
  void finished();

private:
  QTimer m_timer;
};

bool hasUsableAddress(const QHostInfo &info) {
  if (info.error() != QHostInfo::NoError)
    return false;
  const QList<QHostAddress> addresses = info.addresses();
  return !addresses.isEmpty() && !addresses.constFirst().isNull();
}

} // namespace

MyNetworkInfoImpl::MyNetworkInfoImpl(std::shared_ptr<HostResolver> resolver, QString hostName,
                                     std::chrono::milliseconds timeLimit)
    : m_resolver(std::move(resolver)), m_hostName(std::move(hostName)), m_timeLimit(timeLimit) {}

QCoro::Task<bool> MyNetworkInfoImpl::isConnected() {
  const QString host = m_hostName.isEmpty() ? Config::probeHost().trimmed() : m_hostName;
  if (!isWellFormedHostName(host))
    throw std::invalid_argument("Malformed probe host name: \"" + host.toStdString() + '"');

  // Keeps the resolver alive for the lookup even if the probe itself goes away meanwhile.
  const std::shared_ptr<HostResolver> resolver = m_resolver;
  auto pending = std::make_shared<PendingLookup>(m_timeLimit);
  const std::weak_ptr<PendingLookup> weak = pending;
  const int id = resolver->lookup(host, [weak](const QHostInfo &info) {
    if (const auto lookup = weak.lock())
      lookup->settle(info);
  });

  if (!pending->settled)
    co_await qCoro(pending.get(), &PendingLookup::finished);
  if (!pending->answer) {
    resolver->abort(id);
    co_return false;
  }
  co_return hasUsableAddress(*pending->answer);
}

} // namespace pantrova

#include "network_info.moc"
