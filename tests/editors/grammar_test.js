// Tokenizes the examples and a few lines of every number form with the VS
// Code extension's TextMate grammar, through vscode-textmate and
// vscode-oniguruma, and checks the scope of each word named below.
// Usage: node grammar_test.js SOURCE-ROOT (the modules on NODE_PATH).
"use strict";
const fs = require("fs");
const path = require("path");
const textmate = require("vscode-textmate");
const oniguruma = require("vscode-oniguruma");

const root = process.argv[2];
const grammarFile = path.join(root, "editors/vscode/syntaxes/a48.tmLanguage.json");
const wasm = fs.readFileSync(path.join(path.dirname(require.resolve("vscode-oniguruma")), "onig.wasm"));

const numbers = [
  "        db      31,0x1f,$1f,16#1f",
  "        db      %11111,0b11111,8#37,36#v",
  "        db      0ffh,101b,377q,12d,377o",
  "        db      'a;b',\"x\\\"y\"      ; text",
  "        outp    p1,#1",
  "        mov     a,@r0",
  "here    jmp     $",
  "        dw      7 % 3",
];

// [line, word, n-th occurrence of the word in the line (0 first), scope the word's token has]
const expectations = [
  ["examples/blink.a48", "main:   mov     a,#0            ; all outputs low", "main", 0, "entity.name.label.a48"],
  ["examples/blink.a48", "main:   mov     a,#0            ; all outputs low", ":", 0, "punctuation.separator.label.a48"],
  ["examples/blink.a48", "main:   mov     a,#0            ; all outputs low", "mov", 0, "keyword.mnemonic.a48"],
  ["examples/blink.a48", "main:   mov     a,#0            ; all outputs low", "a", 1, "variable.language.register.a48"],
  ["examples/blink.a48", "main:   mov     a,#0            ; all outputs low", "#", 0, "keyword.operator.a48"],
  ["examples/blink.a48", "main:   mov     a,#0            ; all outputs low", "0", 0, "constant.numeric.decimal.a48"],
  ["examples/blink.a48", "main:   mov     a,#0            ; all outputs low", "; all outputs low", 0, "comment.line.semicolon.a48"],
  ["examples/blink.a48", "delay:  djnz    r7,delay", "r7", 0, "variable.language.register.a48"],
  ["examples/blink.a48", "delay:  djnz    r7,delay", "djnz", 0, "keyword.mnemonic.a48"],
  ["examples/blink.a48", "        end     main", "end", 0, "keyword.directive.a48"],
  ["examples/blink.a48", "        org     0", "org", 0, "keyword.directive.a48"],
  ["examples/macros.inc", "outp    macro   port,value", "outp", 0, "entity.name.label.a48"],
  ["examples/macros.inc", "outp    macro   port,value", "macro", 0, "keyword.directive.a48"],
  ["numbers", numbers[0], "31", 0, "constant.numeric.decimal.a48"],
  ["numbers", numbers[0], "0x1f", 0, "constant.numeric.hex.a48"],
  ["numbers", numbers[0], "$1f", 0, "constant.numeric.hex.a48"],
  ["numbers", numbers[0], "16#1f", 0, "constant.numeric.radix.a48"],
  ["numbers", numbers[1], "%11111", 0, "constant.numeric.binary.a48"],
  ["numbers", numbers[1], "0b11111", 0, "constant.numeric.binary.a48"],
  ["numbers", numbers[1], "36#v", 0, "constant.numeric.radix.a48"],
  ["numbers", numbers[2], "0ffh", 0, "constant.numeric.hex.a48"],
  ["numbers", numbers[2], "101b", 0, "constant.numeric.binary.a48"],
  ["numbers", numbers[2], "377q", 0, "constant.numeric.octal.a48"],
  ["numbers", numbers[2], "377o", 0, "constant.numeric.octal.a48"],
  ["numbers", numbers[2], "12d", 0, "constant.numeric.decimal.a48"],
  ["numbers", numbers[3], ";", 0, "string.quoted.single.a48"],
  ["numbers", numbers[3], "\\\"", 0, "constant.character.escape.a48"],
  ["numbers", numbers[3], "; text", 0, "comment.line.semicolon.a48"],
  ["numbers", numbers[4], "outp", 0, "entity.name.function.macro.a48"],
  ["numbers", numbers[4], "p1", 0, "variable.language.register.a48"],
  ["numbers", numbers[5], "@r0", 0, "variable.language.register.a48"],
  ["numbers", numbers[6], "here", 0, "entity.name.label.a48"],
  ["numbers", numbers[6], "$", 0, "variable.language.location.a48"],
  ["numbers", numbers[7], "%", 0, "keyword.operator.a48"],
];

async function main() {
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async () => textmate.parseRawGrammar(fs.readFileSync(grammarFile, "utf8"), grammarFile),
  });
  const grammar = await registry.loadGrammar("source.a48");

  // Every line of every example tokenizes; the lines of the expectations are looked up in them.
  const tokenized = new Map();
  const files = fs.readdirSync(path.join(root, "examples")).filter((name) => /\.(a48|inc)$/.test(name));
  for (const name of files) {
    let state = textmate.INITIAL;
    for (const line of fs.readFileSync(path.join(root, "examples", name), "utf8").split("\n")) {
      const result = grammar.tokenizeLine(line, state);
      state = result.ruleStack;
      tokenized.set("examples/" + name + "\n" + line, result.tokens);
    }
  }
  for (const line of numbers) tokenized.set("numbers\n" + line, grammar.tokenizeLine(line, textmate.INITIAL).tokens);

  let failures = 0;
  for (const [file, line, word, occurrence, scope] of expectations) {
    const tokens = tokenized.get(file + "\n" + line);
    let at = -1;
    for (let n = 0; n <= occurrence; ++n) at = line.indexOf(word, at + 1);
    const token = tokens && tokens.find((t) => t.startIndex <= at && at < t.endIndex);
    const scopes = token ? token.scopes : [];
    if (!tokens || at < 0 || !scopes.includes(scope)) {
      ++failures;
      console.log("FAIL %s: %j in %j has %j, not %s", file, word, line, scopes, scope);
    }
  }
  console.log("%d passed, %d failed", expectations.length - failures, failures);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log("FAIL " + error.stack);
  process.exit(1);
});
