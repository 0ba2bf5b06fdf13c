// The second process of the storage tests.
//
//   box_test_child try-open HOME NAME
//       opens the box and exits 0, or prints the error and exits 3 when it is locked
//   box_test_child crash-loop HOME SEED START
//       runs the operation sequence of SEED from index START on the box "crash", printing
//       "done N" after operation N has completed, until it is killed

#include "crash_sequence.h"

#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include <QCoreApplication>

#include <cstdio>

using namespace pantrova::storage;

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4)
    return 2;
  BoxStore store;
  store.setHomeDirectory(args.at(2));
  try {
    if (args.at(1) == QLatin1String("try-open")) {
      auto box = blockingWait(store.openBox(args.at(3)));
      blockingWait(box->put("child", true));
      return 0;
    }
    if (args.at(1) == QLatin1String("crash-loop") && args.size() == 5) {
      auto box = blockingWait(store.openBox(QStringLiteral("crash")));
      const CrashSequence sequence(args.at(3).toUInt());
      for (qint64 n = args.at(4).toLongLong();; ++n) {
        const CrashSequence::Operation op = sequence.at(n);
        if (op.value.isValid())
          blockingWait(box->put(op.key, op.value));
        else
          blockingWait(box->deleteKey(op.key));
        std::printf("done %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
      }
    }
  } catch (const BoxError &e) {
    std::printf("%s\n", e.what());
    return e.kind() == BoxError::Kind::Locked ? 3 : 1;
  }
  return 2;
}
