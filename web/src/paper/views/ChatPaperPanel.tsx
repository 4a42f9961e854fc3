// The paper beside the conversation: its chapters, or the reader with the sources panel.
import { researchRequestContent } from "../../requests/requestFlow";
import { useChatPaperScene, type ChatPaperStores } from "./chatPaperStores";
import type { PaperPanelView } from "./paperPanelStore";
import { PaperChaptersPanel } from "./PaperChaptersPanel";
import { PaperContentView } from "./PaperContentView";
import type { OpenPaperView } from "./showPaperView";

export interface ChatPaperPanelProps {
  stores: ChatPaperStores;
  /** The view the chat's layout made room for. */
  view: PaperPanelView;
  sourceShown: boolean;
  sourcePanelWidth: number;
  onSourcePanelOpenChange: (open: boolean) => void;
  onOpenView: OpenPaperView;
  /** A chapter revised through the composer. */
  onRevise: (sectionKeys: string[], title: string) => void;
  /** A request operation of the conversation is being confirmed, as the chat decided. */
  requestBusy: boolean;
}

export function ChatPaperPanel(props: ChatPaperPanelProps) {
  const { stores, onOpenView } = props;
  const { project, workspace, activity } = useChatPaperScene(stores);
  if (!project) return null;
  const artifact = workspace?.latest_artifact ?? null;
  const { paper, panel, flow } = stores;
  if (props.view === "content" && artifact) {
    return (
      <PaperContentView
        key={project.project_id}
        runtime={paper}
        project={project}
        latestArtifact={artifact}
        onClose={() => panel.close()}
        onBackToChapters={() => panel.turnTo("chapters")}
        sourcePanelOpen={props.sourceShown}
        sourcePanelWidth={props.sourcePanelWidth}
        onSourcePanelOpenChange={props.onSourcePanelOpenChange}
      />
    );
  }
  return (
    <PaperChaptersPanel
      project={project}
      runtime={paper}
      onClose={() => panel.close()}
      onSelect={(keys, title, mode) => {
        if (mode === "write") return paper.writeChapters(project, keys);
        if (mode === "revise") return props.onRevise(keys, title);
        return flow.submitDerivedRequest(researchRequestContent(project.topic, title), [], [], {
          section_keys: keys,
          chapter_action: "research",
        });
      }}
      onPaper={(assembled) => onOpenView("content", assembled)}
      researchRunning={activity !== null || props.requestBusy}
      onResumeHandoff={(requestId) => flow.resumeChapterHandoff(String(requestId))}
    />
  );
}
