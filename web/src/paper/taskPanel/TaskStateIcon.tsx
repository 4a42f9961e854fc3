import type { TaskState } from "./taskPanelModel";

const MARKS: Partial<Record<TaskState, string>> = { completed: "✓", partial: "–", cancelled: "■", incomplete: "!", failed: "!" };

/** The round state mark of a task or step; decorative, the state is said in words beside it. */
export function TaskStateIcon({ state }: { state: TaskState }) {
  return (
    <span className="task-state-icon" data-state={state} aria-hidden="true">
      {MARKS[state] ?? ""}
    </span>
  );
}
