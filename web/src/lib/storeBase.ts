// The plumbing every page store shares, written once: the snapshot, its listeners, publishing, closing,
// and the token that makes an answer to superseded work harmless.

import { sharedFrameBatch, type FrameBatch } from "./frameBatch";

export type Listener = () => void;

/**
 * When listeners hear of a change. "now" for every change anything acts on; "by-frame" only for growth that
 * nothing but the drawing reads (a streamed reply's text): the snapshot is current at once, so whatever reads
 * it sees it in step with every other store, and listeners are told once a frame. A later "now" change tells
 * them at once, the waiting growth with it.
 */
export type PublishTiming = "now" | "by-frame";

/** What a view reads through useSyncExternalStore. */
export interface SnapshotStore<T> {
  subscribe(listener: Listener): () => void;
  getSnapshot(): T;
}

/** A store's snapshot and listeners. Snapshots are never changed in place: each change is a new value. */
export abstract class StoreBase<T extends object> implements SnapshotStore<T> {
  private readonly listeners = new Set<Listener>();
  private current: T;
  private listenersClosed = false;

  protected constructor(
    initial: T,
    private readonly frames: FrameBatch = sharedFrameBatch,
  ) {
    this.current = initial;
  }

  /** Bound, so `store.subscribe` can be handed on as it is. */
  readonly subscribe = (listener: Listener): (() => void) => {
    if (this.listenersClosed) return () => {};
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  readonly getSnapshot = (): T => this.current;

  protected get snapshot(): T {
    return this.current;
  }

  /** Makes `next` the snapshot and tells every listener, at once or by the next frame. */
  protected replace(next: T, timing: PublishTiming = "now"): void {
    this.current = next;
    if (timing === "by-frame") this.frames.defer(this.tell);
    else this.notify();
  }

  /** Merges `changes` into a record snapshot and tells every listener. */
  protected publish(changes: Partial<T>, timing: PublishTiming = "now"): void {
    this.replace({ ...this.current, ...changes }, timing);
  }

  /** Tells every listener now, a change waiting for the frame included. */
  protected notify(): void {
    this.frames.drop(this.tell);
    this.tell();
  }

  /** One that unsubscribes another while called does not skip it. */
  private readonly tell = (): void => {
    for (const listener of [...this.listeners]) listener();
  };

  /** Drops every listener for good; a later subscribe hears nothing. */
  protected closeListeners(): void {
    this.listenersClosed = true;
    this.listeners.clear();
    this.frames.drop(this.tell);
  }
}

/**
 * Numbers each start of work. An answer carries the token of the work it belongs to and is dropped when
 * that token is no longer current: later work began, or the store moved on.
 */
export class StaleGuard {
  private value = 0;

  /** Starts new work; every token handed out before is stale from now on. */
  begin(): number {
    this.value += 1;
    return this.value;
  }

  /** The token of the work under way, without starting new work. */
  get token(): number {
    return this.value;
  }

  isCurrent(token: number): boolean {
    return token === this.value;
  }
}
