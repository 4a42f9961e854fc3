import type { DesktopLayout } from "../../lib/preferences/layoutPreference";
import type { PaperStorePort } from "../../paper/paperStorePort";
import type { ConversationStorePort } from "../../runs/store/conversationStorePort";
import type { ConversationRuntimeSnapshot } from "../../runs/store/runtimeTypes";
import type { SkillCatalogSource } from "../composer/useSkillCatalog";
import type { ChatStores } from "./chatStores";

export type FocusTarget = "composer" | "account-trigger" | null;

/** Where the chat was when the settings view opened, so it can be put back on return. */
export interface ChatRestoration {
  conversationId: number | null;
  scrollTop: number;
  focusTarget: FocusTarget;
}

/** What the frame hands the chat workspace. */
export interface ChatWorkspaceProps {
  userId: number | string;
  schoolId: number | null;
  runtime: ConversationStorePort;
  paperRuntime: PaperStorePort;
  /** The draft, uploads and request flow of this mount, built by the frame. */
  stores: ChatStores;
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
