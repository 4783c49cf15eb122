#pragma once

#include <QImage>
#include <QString>

#include <random>

class TKwBoPerson;

// What the generated home holds. The same seed gives the same home.
struct TKwSeedOptions
{
    quint32 iSeed = 4711;
    int iJahre = 10;          // span of the journal, ending today
    int iKinder = 120;        // children over the whole span
    int iKinderAnwesend = 12; // of them still living in the home
    int iMitarbeiter = 90;    // staff and other persons
    int iJournale = 100000;
    double dAnteilZweiKinder = 0.5; // share of entries about two children
    double dAnteilAnhang = 0.10;    // share of entries with an attachment
    int iAnhangGroesse = 100 * 1000;
    int iQualis = 5000;
    bool fProfilBilder = false; // draws a picture for every present child

    // The ten-year home the benchmarks run on; fScale shrinks or grows the
    // number of entries and attachments.
    static TKwSeedOptions Benchmark(double fScale = 1.0);
    // A small, believable home for looking at the program.
    static TKwSeedOptions Demo();
};

// Fills the open database of the current application folder (after the data
// accessor's LoadAll) with a synthetic home through the normal save paths.
class TKwSeedGenerator
{
public:
    explicit TKwSeedGenerator(const TKwSeedOptions& obOptions);
    void Fill();

    // A friendly face, different for every seed.
    static QImage DrawProfilBild(quint32 iSeed);

private:
    TKwSeedOptions m_obOptions;
    std::mt19937 m_obRandom;
    QString m_sTempPfad;

    int Zufall(int iVon, int iBis); // both ends included
    bool Chance(double dAnteil);
    template <class T> const T& Waehle(const QList<T>& arListe)
    {
        return arListe.at(Zufall(0, int(arListe.size()) - 1));
    }
    QString Satz();
    QString Absatz(int iSaetze);
    QString WriteAnhangDatei(int iVariante);
    QString WriteProfilBild(const TKwBoPerson& obPerson);

    void CreateWohngruppen();
    void CreatePersonen();
    void CreateGruppen();
    void CreateJournale();
    void CreateQualis();
};
