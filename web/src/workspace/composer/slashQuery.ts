export interface SlashQuery {
  /** What follows the "/". */
  query: string;
  /** The position of the "/". */
  start: number;
  /** The caret. */
  end: number;
}

// A "/" at the start or after whitespace, then anything but whitespace and "/", up to the caret.
const SLASH_BEFORE_CARET = /(?:^|\s)\/([^\s/]*)$/u;

/** The "/" query the caret stands in, or null. */
export function findSlashQuery(text: string, caret: number): SlashQuery | null {
  if (caret < 0 || caret > text.length) return null;
  const after = text.charAt(caret);
  if (caret < text.length && !/\s/u.test(after)) return null;
  const match = SLASH_BEFORE_CARET.exec(text.slice(0, caret));
  if (match === null) return null;
  const query = match[1] ?? "";
  return { query, start: caret - query.length - 1, end: caret };
}
