#include <QTest>

class Tst_kwhelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Tst_kwhelper)
#include "tst_kwhelper.moc"
