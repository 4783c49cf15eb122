#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TKwBoJournal;

// The synthetic ten-year home the benchmarks run on: generated once per seed
// and scale into bench-data/ beside the program, then copied (the main
// database and the current attachment database) into a temporary program
// folder for each run, so that benchmarks that write never change the
// cached home.
//   --scale=F or MORVENDO_BENCH_SCALE=F   F times the entries of the home
class TBenchHome
{
public:
    // Takes --scale=F out of the arguments and initialises Google Benchmark
    // with the rest; generates the home if needed and prepares the copy.
    TBenchHome(int& argc, char** argv);
    ~TBenchHome();

    bool IsReady() const { return m_fReady; }
    QString ArbeitsPfad() const { return m_obArbeit.path(); }
    double Scale() const { return m_dScale; }

    // Opens the copy and loads it, as the program's start does.
    void Open();
    void Close();

    static void SetAppFolder(const QString& sPfad);
    // Frees the services so that the next Open starts from scratch.
    static void CloseAll();
    static qint64 ProcStatusKb(const char* szFeld);

    // A journal entry as a care worker writes one during the day, about
    // those children; and the first two children shown of the loaded home.
    static TKwBoJournal* NeuesJournal(const QList<qint32>& arKinder);
    static QList<qint32> ZweiKinder();

private:
    QString EnsureHome(double fScale);

    QTemporaryDir m_obArbeit;
    bool m_fReady = false;
    double m_dScale = 1.0;
};
