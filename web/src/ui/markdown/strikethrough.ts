// Strikethrough as GitHub reads it: a run of one or two tildes, closed by a run of the same length,
// with the flanking rules of `*`; longer runs are text. The parser's own rule only knows `~~`.
import type { MarkdownIt, StateInline } from "markdown-it";

const TILDE = 0x7e;
// Delimiters pair only with the same marker, so each run length gets its own.
const MARKERS = [TILDE, TILDE + 0x10000];

type Delimiter = StateInline["delimiters"][number];

function tokenize(state: StateInline, silent: boolean): boolean {
  if (silent || state.src.charCodeAt(state.pos) !== TILDE) return false;
  const scanned = state.scanDelims(state.pos, true);
  const run = "~".repeat(scanned.length);
  const token = state.push("text", "", 0);
  token.content = run;
  if (scanned.length <= 2) {
    state.delimiters.push({
      marker: MARKERS[scanned.length - 1]!,
      length: 0,
      token: state.tokens.length - 1,
      end: -1,
      open: scanned.can_open,
      close: scanned.can_close,
    });
  }
  state.pos += scanned.length;
  return true;
}

function pairUp(state: StateInline, delimiters: readonly Delimiter[]): void {
  for (const opener of delimiters) {
    if (!MARKERS.includes(opener.marker) || opener.end === -1) continue;
    const closer = delimiters[opener.end]!;
    const markup = opener.marker === TILDE ? "~" : "~~";
    for (const [at, nesting, type] of [
      [opener.token, 1, "s_open"],
      [closer.token, -1, "s_close"],
    ] as const) {
      const token = state.tokens[at]!;
      token.type = type;
      token.tag = "s";
      token.nesting = nesting;
      token.markup = markup;
      token.content = "";
    }
  }
}

function postProcess(state: StateInline): boolean {
  pairUp(state, state.delimiters);
  for (const meta of state.tokens_meta) if (meta?.delimiters) pairUp(state, meta.delimiters);
  return false;
}

export function tildeStrikethrough(md: MarkdownIt): void {
  md.inline.ruler.at("strikethrough", tokenize);
  md.inline.ruler2.at("strikethrough", postProcess);
}
