#include <QTest>

class Tst_ownbasic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Tst_ownbasic)
#include "tst_ownbasic.moc"
