// What stands over the composer, by precedence: a paper delivery waiting for points, the request being
// understood, the paper's task panel, the followed run, else the paper's status line.
import type { ReactNode } from "react";

import type { StatusIndicator } from "../../requests/deriveRequestView";
import type { TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { ActivityBar } from "../../ui/frame/framePieces";
import { LiveStatusBar } from "./LiveStatusBar";
import { ResultDeliveryCard } from "./ResultDeliveryCard";
import type { PaperDelivery } from "./resultDelivery";
import type { StatusOwner } from "./chatViewModel";

export interface ChatStatusInput {
  /** Who speaks, as the chat's view model decided. */
  owner: StatusOwner;
  paperDelivery: PaperDelivery | null;
  requestIndicator: StatusIndicator | null;
  taskPanel: ReactNode;
  activity: ConversationActivity | null;
  activeTask: TaskRecord | null;
  statusLine: ReactNode;
  visible: boolean;
  onRecharge(): void;
  onStopRun(): void;
  onStopDelivery(jobId: string): void;
  onCheckDelivery(): Promise<void>;
}

/** The composer's status slot; undefined leaves it empty. */
export function chatStatusOf(input: ChatStatusInput): ReactNode {
  const delivery = input.paperDelivery;
  switch (input.owner) {
    case "paper-delivery":
      return (
        delivery && (
          <ResultDeliveryCard
            status={delivery.status}
            paused={delivery.paused}
            visible={input.visible}
            onRecharge={input.onRecharge}
            onStop={() => input.onStopDelivery(delivery.jobId)}
            onCheck={input.onCheckDelivery}
          />
        )
      );
    case "request":
      return (
        input.requestIndicator && (
          <ActivityBar label={input.requestIndicator.label} text={input.requestIndicator.text} />
        )
      );
    case "task-panel":
      return input.taskPanel;
    case "live-run":
      return (
        input.activity && <LiveStatusBar activity={input.activity} task={input.activeTask} onStop={input.onStopRun} />
      );
    case "paper-status":
      return input.statusLine ?? undefined;
    default:
      return undefined;
  }
}
