#pragma once

#include <QCoro/QCoroTask>
#include <QHostInfo>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace pantrova {

// Whether the machine can reach the internet, asked before every network call.
class NetworkInfo {
public:
  virtual ~NetworkInfo() = default;

  virtual QCoro::Task<bool> isConnected() = 0;
  // Asked before a request to the model: never, when the configured model server is on this
  // machine, which answers without the internet (looking up the probe host would fail).
  QCoro::Task<bool> isNotConnected();
};

// Resolves host names. The system's resolver in the app; tests put in one that answers
// when and how they like.
class HostResolver {
public:
  using Callback = std::function<void(const QHostInfo &)>;

  virtual ~HostResolver() = default;

  // Starts one lookup and returns its id. `done` runs once on the calling thread, possibly
  // before this returns, unless the lookup is aborted first.
  virtual int lookup(const QString &hostName, Callback done) = 0;
  virtual void abort(int lookupId) = 0;
};

class SystemHostResolver : public HostResolver {
public:
  SystemHostResolver();
  ~SystemHostResolver() override;

  int lookup(const QString &hostName, Callback done) override;
  void abort(int lookupId) override;

private:
  // Receives the answers; lookups still pending die with it.
  std::unique_ptr<QObject> m_context;
};

// Online means: the probe host's name resolves to an address within the time limit. An
// unreachable network never is an error, it is `false`; a host name that cannot be a host
// name (empty, illegal characters, an over-long label) is a programming or configuration
// mistake and throws std::invalid_argument. Nothing is cached: every call asks anew.
class MyNetworkInfoImpl : public NetworkInfo {
public:
  static constexpr std::chrono::milliseconds defaultTimeLimit{5000};

  // The probe host comes from the settings at each call unless `hostName` is given.
  explicit MyNetworkInfoImpl(std::shared_ptr<HostResolver> resolver = std::make_shared<SystemHostResolver>(),
                             QString hostName = QString(),
                             std::chrono::milliseconds timeLimit = defaultTimeLimit);

  QCoro::Task<bool> isConnected() override;

private:
  std::shared_ptr<HostResolver> m_resolver;
  QString m_hostName;
  std::chrono::milliseconds m_timeLimit;
};

} // namespace pantrova
