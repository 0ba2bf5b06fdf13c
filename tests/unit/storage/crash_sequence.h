#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QVariant>

#include <map>

// The operations of the crash test, the same in the child that runs them and the parent
// that checks them: operation n is a function of the seed and n alone. Few keys with
// values of a few kilobytes, so compactions come often and take long enough to be hit.
class CrashSequence {
public:
  struct Operation {
    QString key;
    QVariant value; // invalid: delete the key
  };

  static constexpr int keyCount = 120;

  explicit CrashSequence(quint32 seed) : m_seed(seed) {}

  Operation at(qint64 n) const {
    QRandomGenerator rng(m_seed ^ quint32(n * 2654435761u));
    Operation op;
    op.key = QStringLiteral("key%1").arg(rng.bounded(keyCount));
    if (rng.bounded(10) == 0)
      return op;
    op.value = QStringLiteral("%1:").arg(n) + QString(int(rng.bounded(500, 4000)), QChar(u'a' + int(n % 26)));
    return op;
  }

  // The content after operations [0, count).
  void apply(std::map<QString, QVariant> &content, qint64 from, qint64 to) const {
    for (qint64 n = from; n < to; ++n) {
      const Operation op = at(n);
      if (op.value.isValid())
        content[op.key] = op.value;
      else
        content.erase(op.key);
    }
  }

private:
  quint32 m_seed;
};
