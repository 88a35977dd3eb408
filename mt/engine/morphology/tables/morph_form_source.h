// CMorphFormSource: the inflected forms of dictionary lines as a language's
// morphology table generates them, for the ISAM dictionary builder (which
// writes them into the inflection file) and for its check of hand-written
// forms.
//
// The forms of a line are those of every category and column of its part
// of speech that the table generates, prefix included, except forms made
// by a generation-only rule (its text ends in a blank: analysis must not
// read the form that way), empty forms and marker texts ("@be"), which are
// no words. A hand-written form is accepted when analysis accepts it: the
// table's check of a line by an inflection item (which also reads the
// English "be" markers) keeps the line.
#pragma once

#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/isam_dict_builder.h"
#include "mt/engine/morphology/tables/morph_table.h"

namespace MTBase {

class CMorphFormSource : public CInflectedFormSource {
  public:
    // `table` is not owned and must outlive the source.
    explicit CMorphFormSource(CMorphTableRep& table) : table_(table) {}

    bool FormsOf(const CDictLine& line, std::vector<Form>& out, std::string* error) override;
    bool IsFormOf(const CDictLine& line, const CStrDyn& form, uint8_t category,
                  uint8_t column) override;

  private:
    CMorphTableRep& table_;
};

}  // namespace MTBase
