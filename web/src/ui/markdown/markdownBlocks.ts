// A long reply is re-rendered on every streamed delta. Parsing it as independent top-level blocks lets
// every finished block keep its rendering, so a delta costs the last block only.

const FENCE = /^\s{0,3}(`{3,}|~{3,})/;
// Definitions and footnotes are resolved across the whole text: such replies are parsed whole.
const CROSS_REFERENCE = /^\s{0,3}\[[^\]]+\]:/m;

/**
 * The text cut at blank lines that are followed by an unindented line outside a fenced code block
 * (an indented line may continue a list item). Joined back, the blocks give the text again.
 */
export function splitMarkdownBlocks(text: string): string[] {
  if (CROSS_REFERENCE.test(text)) return [text];
  const lines = text.split("\n");
  const blocks: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  let previousBlank = false;
  for (const line of lines) {
    const opener = FENCE.exec(line);
    const blank = line.trim() === "";
    if (fence === null && previousBlank && !blank && !/^\s/.test(line) && current.length > 0) {
      blocks.push(current.join("\n"));
      current = [];
    }
    current.push(line);
    if (opener) {
      const mark = opener[1]!;
      if (fence === null) fence = mark;
      else if (mark[0] === fence[0] && mark.length >= fence.length) fence = null;
    }
    previousBlank = blank && fence === null;
  }
  blocks.push(current.join("\n"));
  return blocks;
}
