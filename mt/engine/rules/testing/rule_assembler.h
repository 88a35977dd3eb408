// A test assembler for rule procedures: turns a short text into a
// procedure image and its stored record, so executor tests can run code
// the rule compiler would write (or code it never would).
//
// Text, one statement a line; "#" starts a comment, blank lines are
// skipped:
//   procedure KIND NAME      first statement: traversal kind (10-18 or any
//                            byte) and procedure name
//   entry LABEL              optional: the entry offset is the label's
//                            position (0 without)
//   LABEL:                   a label at the current position
//   OPCODE OPERANDS          an instruction by its opcode-table name, or
//                            "@n" for opcode n; "print" is opcode 223.
//                            Operands, separated by blanks, in the
//                            instruction's layout order:
//                              N  "." (the current node) or steps "1.2.3"
//                              A  "-" (the node itself) or an address:
//                                 steps "item(n)", "child(t)", "parent",
//                                 "ancestor(t)" and the words "primary",
//                                 "referents", "target", joined by "."
//                              W  a signed number; B, R a number
//                              C  "-" (the empty value), a number, a quoted
//                                 text, or "#n" for table index n as it is
//                              J  a label
//   bytes N N ...            raw code bytes (decimal or 0x..)
//   rule N                   a compiled rule: the lines up to "produce"
//   (tests)                  are its tests, "or" starts another
//   or                       alternative, the lines up to "end" its
//   produce                  productions; laid out as the compiler does:
//   (productions)            BeginRule N; per alternative its tests each
//   end                      followed by JumpIfFalse to the alternative's
//                            end, PushRuleAllowed N, JumpIfFalse to the
//                            rule's end, Jump to the productions; a Jump to
//                            the rule's end; the productions, RuleSucceed.
// Addresses and constants are pooled into the operand tables from index 1
// as they first appear. Errors name the line ("line 3: unknown opcode X").
#pragma once

#include <string>

#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/testing/memory_rule_db.h"
#include "mt/libraries/objectstate/block_dyn.h"

namespace MTBase {

struct AssembledProcedure {
    CProcedureImageRef image;
    CBlockDyn record;   // CProcedureImage::Serialize of the image
    std::string error;  // empty on success
};

AssembledProcedure AssembleRuleProcedure(const std::string& text);

// Assembles the text and stores its record under the procedure's name;
// the error text (empty on success).
std::string AssembleInto(CMemoryRuleDB& db, const std::string& text);

}  // namespace MTBase
