import type { ChatRestoration } from "../../app/frame/desktopUiReducer";
import type { DesktopLayout } from "../../app/preferences/layoutPreference";
import type { RequestClient } from "../../api/clients/requestClient";
import type { PaperStorePort } from "../../paper/paperStorePort";
import type { ConversationStorePort } from "../../runs/store/conversationStorePort";
import type { ConversationRuntimeSnapshot } from "../../runs/store/runtimeTypes";
import type { SkillCatalogSource } from "../composer/useSkillCatalog";

/** What the frame hands the chat workspace. */
export interface ChatWorkspaceProps {
  userId: number | string;
  schoolId: number | null;
  runtime: ConversationStorePort;
  paperRuntime: PaperStorePort;
  requestClient: RequestClient;
  skillClient: SkillCatalogSource;
  snapshot: ConversationRuntimeSnapshot;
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
