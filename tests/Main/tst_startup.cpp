#include <QTest>

class Tst_startup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Tst_startup)
#include "tst_startup.moc"
