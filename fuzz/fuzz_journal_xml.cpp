// The homepage's journal element on arbitrary text, as a mail body brings it.
#include "OwnException.h"
#include "XMLJournalType.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Malformed UTF-8 still decodes to a string, so every input reaches the parsers below.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString journal;
    (void)TXMLJournalType::IsJournalText(text, &journal);
    (void)TXMLJournalType::ReduceLineFeeds(text);
    // Only EOwnException counts as an expected rejection; any other exception or a crash is what
    // the fuzzer reports.
    try {
        const TXMLJournalType xml = TXMLJournalType::GetJournal(text);
        (void)xml.GetBeschreibung().size();
        (void)xml.GetErfassungsdatum().size();
        // Each getter has its own try, so one field that throws does not keep the others from
        // being run.
        for (auto getter : {&TXMLJournalType::GetErfasser, &TXMLJournalType::GetKind,
                            &TXMLJournalType::GetBeziehungTyp, &TXMLJournalType::GetEinstufungTyp,
                            &TXMLJournalType::GetJournalTyp, &TXMLJournalType::GetTitel}) {
            try {
                (void)(xml.*getter)();
            } catch (const EOwnException&) {
            }
        }
        // The journal date is parsed on its own, with its failure caught here.
        try {
            (void)TXMLJournalType::ToDate(xml.GetJournaldatum());
        } catch (const EOwnException&) {
        }
    } catch (const EOwnException&) {
    }
    return 0;
}
