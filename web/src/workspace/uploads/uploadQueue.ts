// Attachment uploads, at most two at a time. Each finished file goes to the draft before the next file
// of the queue that has already finished, so the draft keeps the order in which files were added.
import type { UploadProgress, UploadRecord } from "../../api/clients/conversationClients";
import { readableErrorText } from "../../lib/readableErrorText";
import { StoreBase } from "../../lib/storeBase";
import { transportFailureKind, wordTransportFailure } from "../../lib/transportFailure";
import type { UploadState } from "../chrome/ComposerFrame";

export type { UploadState };

export interface UploadItem {
  id: string;
  filename: string;
  state: UploadState;
  error?: string;
  result?: UploadRecord;
  /** While uploading: how much has gone out, in whole percent. */
  progress?: number;
}

export interface UploadQueuePorts {
  uploadFile(file: File, onProgress?: UploadProgress): Promise<UploadRecord>;
  onUploaded(result: UploadRecord, beforeStoredPath: string | null): void;
  /** Holds off update installation while transfers run; answers the release. May refuse (throw). */
  beginUpload?(): () => void;
}

interface Job {
  item: UploadItem;
  file: File | null;
  done: () => void;
  waiter: Promise<void>;
  /** Its transfer holds one of the slots; given back once, when the transfer ends or the job is removed. */
  holdsSlot: boolean;
}

const MAX_TRANSFERS = 2;
const MESSAGE_LIMIT = 120;

export function uploadFailureText(error: unknown): string {
  const message =
    error instanceof Error && error.message !== ""
      ? readableErrorText(error, error.message)
      : typeof error === "string" && transportFailureKind(error) !== null
        ? wordTransportFailure(error)
        : "上传失败，请重试或移除。";
  const characters = Array.from(message);
  return characters.length > MESSAGE_LIMIT ? `${characters.slice(0, MESSAGE_LIMIT).join("")}…` : message;
}

function newWaiter(): Pick<Job, "done" | "waiter"> {
  let done!: () => void;
  const waiter = new Promise<void>((resolve) => (done = resolve));
  return { done, waiter };
}

export class UploadQueue extends StoreBase<readonly UploadItem[]> {
  private jobs: Job[] = [];
  private nextNumber = 1;
  private running = 0;
  private release: (() => void) | null = null;

  constructor(private readonly ports: UploadQueuePorts) {
    super([]);
  }

  get items(): readonly UploadItem[] {
    return this.snapshot;
  }

  readonly isBlocked = (): boolean => {
    return this.jobs.some((job) => job.item.state !== "uploaded");
  };

  readonly add = (files: readonly File[]): Promise<void> => {
    if (files.length === 0) return Promise.resolve();
    const added = files.map((file) => {
      const job: Job = {
        item: { id: `upload-${this.nextNumber++}`, filename: file.name, state: "queued" },
        file,
        holdsSlot: false,
        ...newWaiter(),
      };
      this.jobs.push(job);
      return job.waiter;
    });
    this.changed();
    this.pump();
    return Promise.all(added).then(() => undefined);
  };

  readonly retry = (id: string): Promise<void> => {
    const job = this.jobs.find((candidate) => candidate.item.id === id);
    if (!job || job.item.state !== "failed") return Promise.resolve();
    Object.assign(job, newWaiter());
    job.item = { id: job.item.id, filename: job.item.filename, state: "queued" };
    this.changed();
    this.pump();
    return job.waiter;
  };

  readonly remove = (id: string): void => {
    const job = this.jobs.find((candidate) => candidate.item.id === id);
    if (!job) return;
    this.drop(job);
    this.changed();
  };

  readonly reset = (): void => {
    if (this.jobs.length === 0) return;
    for (const job of [...this.jobs]) this.drop(job);
    this.changed();
  };

  readonly pruneUploaded = (storedPaths: readonly string[]): void => {
    const kept = new Set(storedPaths);
    const gone = this.jobs.filter(
      (job) => job.item.state === "uploaded" && !kept.has(job.item.result?.stored_path ?? ""),
    );
    if (gone.length === 0) return;
    for (const job of gone) this.drop(job);
    this.changed();
  };

  private drop(job: Job): void {
    this.jobs = this.jobs.filter((candidate) => candidate !== job);
    job.file = null;
    job.done();
    // A removed upload holds nothing: a transfer the service never answers must not keep its slot, nor
    // hold off an update, once the user has let the file go.
    if (this.giveBackSlot(job)) this.pump();
  }

  private giveBackSlot(job: Job): boolean {
    if (!job.holdsSlot) return false;
    job.holdsSlot = false;
    this.running -= 1;
    return true;
  }

  private pump(): void {
    while (this.running < MAX_TRANSFERS) {
      const job = this.jobs.find((candidate) => candidate.item.state === "queued");
      if (!job) break;
      const beginUpload = this.ports.beginUpload;
      if (this.running === 0 && this.release === null && beginUpload) {
        try {
          this.release = beginUpload();
        } catch (error) {
          // Refused (an update is installing): the job fails with the reason and takes no slot.
          this.fail(job, error);
          job.done();
          this.changed();
          continue;
        }
      }
      job.item = { ...job.item, state: "uploading" };
      job.holdsSlot = true;
      this.running += 1;
      this.changed();
      void this.transfer(job);
    }
    if (this.running === 0 && this.release !== null) {
      const release = this.release;
      this.release = null;
      release();
    }
  }

  private async transfer(job: Job): Promise<void> {
    try {
      const result = await this.ports.uploadFile(job.file as File, (sent, total) => this.progress(job, sent, total));
      if (!this.jobs.includes(job)) return;
      const index = this.jobs.indexOf(job);
      const before = this.jobs.slice(index + 1).find((later) => later.item.state === "uploaded");
      try {
        this.ports.onUploaded(result, before?.item.result?.stored_path ?? null);
      } catch (error) {
        this.fail(job, error);
        return;
      }
      job.item = { ...job.item, state: "uploaded", result };
      job.file = null;
    } catch (error) {
      if (this.jobs.includes(job)) this.fail(job, error);
    } finally {
      // Every transfer gives its slot back exactly once, whatever happened to its job.
      this.giveBackSlot(job);
      job.done();
      this.changed();
      this.pump();
    }
  }

  private progress(job: Job, sent: number, total: number): void {
    if (job.item.state !== "uploading" || !this.jobs.includes(job) || total <= 0) return;
    const percent = Math.min(100, Math.floor((sent / total) * 100));
    if (percent === job.item.progress) return;
    job.item = { ...job.item, progress: percent };
    this.changed();
  }

  private fail(job: Job, error: unknown): void {
    job.item = { id: job.item.id, filename: job.item.filename, state: "failed", error: uploadFailureText(error) };
  }

  /** The items are kept in their jobs; each change publishes a fresh list of them. */
  private changed(): void {
    this.replace(this.jobs.map((job) => job.item));
  }
}
