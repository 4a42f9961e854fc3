import type { TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { ActivityBar } from "../../ui/frame/framePieces";

function liveLabel(activity: ConversationActivity, task: TaskRecord | null): string {
  if (activity.phase === "cancelling") return "正在停止";
  if (task?.task_kind === "assistant") return "正在回复";
  if (task?.task_kind === "research") return "研究进行中";
  return "任务进行中";
}

/** The bar over the composer while a run of the conversation is followed, with "停止". */
export function LiveStatusBar({
  activity,
  task,
  onStop,
}: {
  activity: ConversationActivity;
  task: TaskRecord | null;
  onStop: () => void;
}) {
  const cancelling = activity.phase === "cancelling";
  return (
    <ActivityBar
      label={liveLabel(activity, task)}
      text={activity.statusText || "正在处理任务"}
      actionLabel={cancelling ? "正在停止…" : "停止"}
      actionDisabled={cancelling}
      onAction={onStop}
    />
  );
}
