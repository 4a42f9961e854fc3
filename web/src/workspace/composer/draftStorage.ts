// Drafts live in web storage, one key per user and conversation ("new" before the conversation exists),
// plus one key naming the conversation whose draft was saved last, so a restart can reopen it.
import type { WebStorage } from "../../lib/webStorage";
import { emptyDraft, hasDraftContent, type ComposerDraft } from "./composerDraft";
import { parseStoredDraft } from "./parseStoredDraft";

export type UserId = number | string;

const DRAFT_PREFIX = "tessary.desktop.draft.";

const conversationPart = (conversationId: number | null) => (conversationId === null ? "new" : String(conversationId));

export function draftStorageKey(userId: UserId, conversationId: number | null): string {
  return `${DRAFT_PREFIX}${userId}.${conversationPart(conversationId)}`;
}

export function lastDraftStorageKey(userId: UserId): string {
  return `${DRAFT_PREFIX}last.${userId}`;
}

/** Where the text of a draft key that could not be read is kept before that key is first overwritten. */
export function unreadableDraftStorageKey(userId: UserId, conversationId: number | null, epochMs: number): string {
  return `${DRAFT_PREFIX}unreadable.${userId}.${conversationPart(conversationId)}.${epochMs}`;
}

/** The stored draft of the conversation, or its empty draft when none is stored; throws on anything invalid. */
export function loadDraft(storage: WebStorage, userId: UserId, conversationId: number | null): ComposerDraft {
  const text = storage.getItem(draftStorageKey(userId, conversationId));
  return text === null ? emptyDraft(conversationId) : parseStoredDraft(text, conversationId);
}

/** Writes a draft with content (then names it the last draft); an empty draft removes its key instead. */
export function saveDraft(storage: WebStorage, userId: UserId, draft: ComposerDraft): void {
  if (!hasDraftContent(draft)) {
    removeDraft(storage, userId, draft.conversationId);
    return;
  }
  storage.setItem(draftStorageKey(userId, draft.conversationId), JSON.stringify({ version: 1, draft }));
  storage.setItem(lastDraftStorageKey(userId), JSON.stringify(draft.conversationId));
}

/** Removes the conversation's draft, and the last-draft key when that names the same conversation. */
export function removeDraft(storage: WebStorage, userId: UserId, conversationId: number | null): void {
  storage.removeItem(draftStorageKey(userId, conversationId));
  const lastKey = lastDraftStorageKey(userId);
  if (storage.getItem(lastKey) === JSON.stringify(conversationId)) storage.removeItem(lastKey);
}

/** Stops naming the conversation as the one to reopen at start; its draft stays. */
export function forgetResumeTarget(storage: WebStorage, userId: UserId, conversationId: number): void {
  const lastKey = lastDraftStorageKey(userId);
  if (storage.getItem(lastKey) === JSON.stringify(conversationId)) storage.removeItem(lastKey);
}

/**
 * The conversation to reopen at start: the last drafted one while its draft still has content; null for
 * none (or for the "new" draft, which needs no conversation). Throws when the key or that draft is invalid.
 */
export function readResumeConversationId(storage: WebStorage, userId: UserId): number | null {
  const text = storage.getItem(lastDraftStorageKey(userId));
  if (text === null) return null;
  const target: unknown = JSON.parse(text);
  if (target !== null && !(Number.isInteger(target) && (target as number) > 0))
    throw new Error("Invalid draft conversation");
  const conversationId = target as number | null;
  return hasDraftContent(loadDraft(storage, userId, conversationId)) ? conversationId : null;
}

/** Copies the current text of a draft key aside (nothing to copy when the key is empty). */
export function keepUnreadableDraft(
  storage: WebStorage,
  userId: UserId,
  conversationId: number | null,
  epochMs: number,
): void {
  const text = storage.getItem(draftStorageKey(userId, conversationId));
  if (text !== null) storage.setItem(unreadableDraftStorageKey(userId, conversationId, epochMs), text);
}
