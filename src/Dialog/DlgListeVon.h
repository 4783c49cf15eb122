#pragma once

#include "DlgListeBasis.h"
#include "KwBearbeiten.h"

#include <functional>
#include <utility>

// What a list dialog does for objects of class TBo from a list of class
// TListe, edited in the dialog TEdit. The edit dialog comes in through the
// constructor: the registry hands over a way to reach its own (it may be
// created after the list), tests hand over theirs.
template <class TBo, class TListe, class TEdit, class TBasis = TDlgListeBasis>
class TDlgListeVon : public TBasis
{
public:
    using TEditDialog = std::function<TEdit&()>;

    // Remembers the list (normally the data accessor's) and shows it.
    int ShowModal(TListe& boListe)
    {
        m_boListe = &boListe;
        return this->Execute();
    }

    TEdit& EditDialog() const { return m_fnEdit(); }

protected:
    template <class... A>
    explicit TDlgListeVon(TEditDialog fnEdit, A&&... args)
        : TBasis(std::forward<A>(args)...), m_fnEdit(std::move(fnEdit))
    {
    }

    QList<TOwnBoBasic*> ListObjects() const override
    {
        QList<TOwnBoBasic*> objects;
        if (m_boListe)
            for (TBo* ob : *m_boListe)
                objects.append(ob);
        return objects;
    }
    QString ObjectName(const TOwnBoBasic* ob) const override
    {
        if constexpr (requires(const TBo& bo) { bo.GetName(); })
            return static_cast<const TBo*>(ob)->GetName();
        else
            return TBasis::ObjectName(ob);
    }
    bool NeuErfassen() override { return KwNeuErfassen<TBo>(m_fnEdit(), this->Texte().sWas); }
    bool Bearbeiten(TOwnBoBasic& ob) override
    {
        return KwAendern(m_fnEdit(), static_cast<TBo&>(ob), this->Texte().sWas);
    }
    void Speichern(TOwnBoBasic& ob) override { TKwDataAccessor::GetInstance().Save(static_cast<TBo*>(&ob)); }

private:
    TListe* m_boListe = nullptr;
    TEditDialog m_fnEdit;
};

// An edit dialog handed over as it is; it must outlive the list.
template <class TEdit> std::function<TEdit&()> KwEditDialog(TEdit& obEdit)
{
    return [&obEdit]() -> TEdit& { return obEdit; };
}
