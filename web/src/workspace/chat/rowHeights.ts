import type { ConversationMessage } from "../../runs/protocol/records";
import type { GroupedRow } from "../chrome/groupRequestProcess";
import { ItemHeights } from "../../ui/layout/itemHeights";

/** The gap between rows (`.message-list` in the styles). */
export const ROW_GAP = 18;

/** How much of a text the guess reads for its line breaks: a long one is taken to go on alike. */
const GUESS_SAMPLE = 500;

/** A row's height before it was ever drawn: a guess from the length of its text. */
export function estimatedHeight(message: ConversationMessage): number {
  const text = message.content;
  let breaks = 0;
  for (let at = text.indexOf("\n"); at >= 0 && at < GUESS_SAMPLE; at = text.indexOf("\n", at + 1)) breaks += 1;
  const sampled = Math.min(text.length, GUESS_SAMPLE);
  const lines = Math.ceil(text.length / 48) + (sampled ? Math.round((breaks * text.length) / sampled) : 0);
  return 56 + 26 * Math.min(lines, 2000);
}

/**
 * The height each row stands for while it is not drawn (measured once drawn, else guessed from its text),
 * and their sums over runs of rows: a delta into the newest reply re-sizes that row alone.
 */
export class RowHeights extends ItemHeights<GroupedRow> {
  constructor() {
    super({
      key: (row) => row.message.id,
      content: (row) => row.message,
      estimate: (row) => estimatedHeight(row.message),
      gap: ROW_GAP,
    });
  }
}
