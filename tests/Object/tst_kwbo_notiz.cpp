#include <QTest>

class Tst_kwbo_notiz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Tst_kwbo_notiz)
#include "tst_kwbo_notiz.moc"
