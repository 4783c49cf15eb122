#include <QTest>

class Tst_kwbo_gruppe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Tst_kwbo_gruppe)
#include "tst_kwbo_gruppe.moc"
