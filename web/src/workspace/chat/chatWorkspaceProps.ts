import type { ChatRestoration } from "../../app/frame/desktopUiReducer";
import type { ConversationListSnapshot, ConversationStorePort, PaperStorePort } from "../../app/frame/storePorts";
import type { DesktopLayout } from "../../app/preferences/layoutPreference";
import type { SkillCatalogSource } from "../composer/useSkillCatalog";

export { activityOf } from "../../app/frame/storePorts";

/** What the frame hands the chat workspace. */
export interface ChatWorkspaceProps {
  userId: number | string;
  schoolId: number | null;
  runtime: ConversationStorePort;
  paperRuntime: PaperStorePort | null;
  requestClient: unknown;
  skillClient: SkillCatalogSource;
  snapshot: ConversationListSnapshot;
  theme: "light" | "dark";
  visible: boolean;
  restoration: ChatRestoration | null;
  onScrollPositionChange: (scrollTop: number) => void;
  onRestoreAccountTrigger: () => void;
  onConsumeRestoration: () => void;
  onToggleTheme: () => void;
  onOpenRecharge: () => void;
  tutorialBlocked: boolean;
  skillLibraryOpen: boolean;
  onSkillLibraryOpenChange: (open: boolean) => void;
  layout: DesktopLayout;
  layoutPreferenceIssue: string | null;
  onDismissLayoutPreferenceIssue: () => void;
  onLayoutChange: (layout: DesktopLayout, persist: boolean) => void;
  sourcePanelOpen: boolean;
  onSourcePanelOpenChange: (open: boolean) => void;
}
