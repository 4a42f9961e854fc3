// Which results wait for points or usage accounting: a research reply held back, or the paper job's delivery.
import type { PaperSnapshot } from "../../paper/paperRuntime";
import type { TaskRecord } from "../../runs/protocol/records";

export type DeliveryWait = "awaiting_balance" | "awaiting_usage";

/** The wait of a reply whose result is held back, or null when the result is handed over. */
export function heldResultOf(task: TaskRecord | null): DeliveryWait | null {
  const status = task?.delivery_status;
  return status === "awaiting_balance" || status === "awaiting_usage" ? status : null;
}

export interface PaperDelivery {
  status: DeliveryWait;
  paused: boolean;
  jobId: string;
}

/** The paper job's delivery wait for the shown conversation, or null. A stop already asked for ends it. */
export function paperDeliveryOf(snapshot: PaperSnapshot | null, conversationId: number | null): PaperDelivery | null {
  if (!snapshot || conversationId === null || snapshot.conversationId !== conversationId) return null;
  const job = snapshot.workspace?.latest_auto_draft_job;
  if (!job || job.status === "cancel_requested") return null;
  switch (job.delivery_status) {
    case "paused_balance":
      return { status: "awaiting_balance", paused: true, jobId: job.job_id };
    case "paused_usage":
      return { status: "awaiting_usage", paused: true, jobId: job.job_id };
    case "awaiting_balance":
    case "awaiting_usage":
      return { status: job.delivery_status, paused: false, jobId: job.job_id };
    default:
      return null;
  }
}
