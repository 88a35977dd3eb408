/* The surface grammar shared by every language: a text is a run of
   sentences, each a body of items closed by an end token (a word with its
   period, a period, an ellipsis, ! or ?), or a line closed by its line
   break. Blanks and line breaks between sentences belong to no sentence.
   Items and ends each record one word (Surface.cfg.in gives their types);
   the language's lexer decides what a word, a number or a quote is.
   Rules are named <lhs>_<n>, the n-th alternative of <lhs>: keep the order
   of the alternatives in step with Surface.cfg.in. */
%token WORD WORDDOT NUMBER PERIOD ELLIPSIS STOP PUNCT OTHER
%token DQUOTE LDQUOTE RDQUOTE LQUOTE RQUOTE APOS TAG
%token BLANK NL
%start text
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
sentence : end
         | body end
         ;
line     : body NL
         ;
body     : item
         | body item
         | body BLANK
         ;
item     : WORD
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
         ;
end      : WORDDOT
         | PERIOD
         | ELLIPSIS
         | STOP
         ;
%%
