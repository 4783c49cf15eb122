#pragma once

#include "OwnIntList.h"
#include "PrtBasic.h"

class TKwBoPersonListe;

// The address list of the persons who hold at least one of the chosen
// functions, by surname.
class TPrtAdressetiketten : public TPrtBasic
{
public:
    explicit TPrtAdressetiketten(TKwDataAccessor& obAccessor);
    ~TPrtAdressetiketten() override;

    // The list is the caller's and must outlive CollectData.
    void SetZuDruckendeFunktionen(const TOwnIntList* obFunkList) { m_obFunkList = obFunkList; }
    void CollectData() override;

protected:
    void CreateHeader() override;
    void CreateMasterData() override;
    std::optional<QString> GetValue(const QString& sName) override;
    int GetRecordCount() const override;
    QStringList GetDruckFilter() const override;

private:
    const TOwnIntList* m_obFunkList = nullptr;
    std::unique_ptr<TKwBoPersonListe> m_obSqlResultList;
};
