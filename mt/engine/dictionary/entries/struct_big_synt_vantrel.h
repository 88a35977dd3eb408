// CStructBigSyntVantrel: the codec of a table dictionary's entry records,
// all dictionary lines of one headword key (layout in entry_record.cpp).
//
// The dictionary's version text chooses the layout (EntryLayoutForVersion);
// the table dictionary sets its "version" property here.
//
// Content (SetData/GetData): a MTBase::CDictionaryDataFull, the entry's
// lines. SetData makes the entry share the given data's body; GetData makes
// the given data share the entry's (Decode gives the entry a fresh body, so
// owners take it with GetData after each read).
//
// Attributes travel as their names ("+"-joined text); Decode rebuilds each
// line's attribute set from the names known for its part of speech.
//
// Reading rules of Decode: an entry without lines reads as one line whose
// word is the record key, part of speech 17 and translation " "; an empty
// translation reads as " "; a translation with "[" is cut before the first
// "["; a line whose translation, trailing blanks removed, is "*" is dropped.
// The lines are then ordered: for German (1002) the lines whose headword is
// not wholly upper case first; for every other language the lines whose
// first character is lower case first; each group keeps its order.
#pragma once

#include <cstdint>
#include <string>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/entries/entry_record.h"
#include "mt/engine/dictionary/table/struct.h"

namespace MTBase {

class CStructBigSyntVantrel : public CStruct {
  public:
    // Encode could not write the entry: the old layout holds at most 255
    // lines.
    static constexpr int32_t kStatusTooManyLines = 17;
    // Encode could not write the entry: a line's attribute text is longer
    // than kEntryMaxAttrText bytes.
    static constexpr int32_t kStatusAttrTextTooLong = 18;

    CStructBigSyntVantrel(int32_t sourceLanguage, int32_t targetLanguage);

    ~CStructBigSyntVantrel() override;
    uint8_t* GetBuffer() override;
    void SetData(const void* content) override;
    void GetData(void* content) override;
    int32_t GetLength() override;
    void Clear() override;
    // With lines: line 0's headword folded for the source language and
    // upper-cased; without lines: the key given by SetKey.
    MTBase::CStrDyn GetKeyText() override;
    void SetKey(MTBase::CStrDyn key) override;
    bool Decode() override;
    void Encode() override;

    void SetVersion(const MTBase::CStrDyn& version) { version_ = version; }
    const MTBase::CStrDyn& GetVersion() const { return version_; }
    const MTBase::CDictionaryDataFull& GetEntry() const { return entry_; }
    int32_t GetSourceLanguage() const { return sourceLanguage_; }
    int32_t GetTargetLanguage() const { return targetLanguage_; }

  protected:
    void SetRecordLength(int32_t length) { recordLength_ = length; }

  private:
    EntryLayout Layout() const;

    MTBase::CStrDyn key_;
    int32_t sourceLanguage_;
    int32_t targetLanguage_;
    MTBase::CDictionaryDataFull entry_;
    int32_t recordLength_ = 0;
    MTBase::CStrDyn version_;
};

// The pieces of a stored line that the ISAM entry codec shares.

// Whether a character of the text differs from its upper-case image: every
// character tested, or only the first.
bool HasLowerCaseInitial(const std::string& text, bool everyCharacter);
// The stored translation as a line reads it: an empty one becomes a blank,
// then it is cut before the first "[" (so a note alone reads as empty).
void ReadStoredTranslation(std::string* translation);
EntryRecordLine ToRecordLine(const MTBase::CDictLine& line);
// The stored line as a dictionary line; the attribute set holds, for every
// name known for the line's part of speech, the bit its mask's lowest bit
// numbers.
MTBase::CDictLineFull FromRecordLine(const EntryRecordLine& in);

}  // namespace MTBase
