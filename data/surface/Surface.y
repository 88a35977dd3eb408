/* The surface grammar shared by every language: a text is a run of
   sentences, each a body of word tokens closed by an end token (a word
   with its period, a period, an ellipsis, ! or ?) and the closing quotes
   right after it, or a line closed by its line break. Blanks and line
   breaks between sentences belong to no sentence. Each word token and
   each end token records one word in the production that takes it in
   (Surface.cfg.in gives their types); the language's lexer decides what a
   word, a number or a quote is. A body takes its tokens one production
   each, so that a word costs one reduction.
   Rules are named <lhs>_<n>, the n-th alternative of <lhs>: keep the order
   of the alternatives in step with Surface.cfg.in. */
%token WORD WORDDOT NUMBER PERIOD ELLIPSIS STOP PUNCT OTHER
%token DQUOTE LDQUOTE RDQUOTE LQUOTE RQUOTE APOS TAG
%token BLANK NL
%start text
/* A closing quote right after a sentence's end belongs to it ("No."):
   after a sentence, DQUOTE, RDQUOTE and RQUOTE shift rather than start
   the next sentence. */
%expect 3
%%
text     : document
         | document body
         ;
document : %empty
         | document sentence
         | document line
         | document BLANK
         | document NL
         | document error NL
         ;
sentence : WORDDOT
         | PERIOD
         | ELLIPSIS
         | STOP
         | body WORDDOT
         | body PERIOD
         | body ELLIPSIS
         | body STOP
         | sentence DQUOTE
         | sentence RDQUOTE
         | sentence RQUOTE
         ;
line     : body NL
         ;
body     : WORD
         | NUMBER
         | PUNCT
         | OTHER
         | DQUOTE
         | LDQUOTE
         | RDQUOTE
         | LQUOTE
         | RQUOTE
         | APOS
         | TAG
         | body WORD
         | body NUMBER
         | body PUNCT
         | body OTHER
         | body DQUOTE
         | body LDQUOTE
         | body RDQUOTE
         | body LQUOTE
         | body RQUOTE
         | body APOS
         | body TAG
         | body BLANK
         ;
%%
