// CRuleCompileState: what the parts of one rule compile share while it
// runs (the scanner, the parser, the intermediate procedure, the emitters
// and the two listing files). One instance for the process
// (RuleCompileState()); compiles run one at a time and the state carries
// no lock. Every field keeps its value between compiles unless the
// compile driver resets it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CIrProcedure;
class CProcedureImageBuilder;

struct CRuleCompileState {
    CRuleCompileState();
    ~CRuleCompileState();
    CRuleCompileState(const CRuleCompileState&) = delete;
    CRuleCompileState& operator=(const CRuleCompileState&) = delete;

    bool keywordsReady = false;
    CStrDyn source;           // the wrapped, escaped text of the compile
    uint32_t sourceRead = 0;  // characters of it handed to the scanner
    CStrDyn headerKeyword;    // "Procedure", "DepthTraverse" ...
    uint32_t headerLength = 0;
    CStrDyn lastBlock;       // the block most recently handed to the scanner
    uint32_t blockSkip = 0;  // lastBlock is copied to consumedText up to here
    // How far the scanner has read into lastBlock.
    uint32_t scannerPlace = 0;
    // Source read since the last intermediate rule was added.
    CStrDyn consumedText;
    CStrDyn ruleSetName;
    bool optimise = false;
    bool listing = false;
    // Open while the compile writes them; the driver opens and closes them.
    std::FILE* ruleListFile = nullptr;     // "rulelist.txt"
    std::FILE* propertyKeyFile = nullptr;  // "propkeys.txt"
    std::unique_ptr<CIrProcedure> procedure;
    std::unique_ptr<CProcedureImageBuilder> image;
    int32_t currentLine = 0;
    bool errorFlag = false;
    int32_t errorLine = 0;
    CStrDyn errorText;
    int32_t expectedKind = 0;
    int32_t declaredKind = 0;
    // Optional pattern nodes of the rule being parsed.
    int32_t optionalCount = 0;
    // Numbers the "PatternFail_" labels of every procedure compiled in the
    // process; never reset.
    int32_t patternFailCounter = 0;
};

CRuleCompileState& RuleCompileState();

}  // namespace MTBase
