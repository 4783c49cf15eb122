#include <QTest>

class Tst_kwbo_person : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Tst_kwbo_person)
#include "tst_kwbo_person.moc"
