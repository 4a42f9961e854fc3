export { createUpdateController } from "./createUpdateController";
export { UpdateController, type UpdateBlocker, type UpdatePorts } from "./updateController";
export { createUpdatePorts } from "./updatePorts";
export { checkForUpdate, type UpdateDownloadEvent, type UpdateHandle } from "./updaterPlugin";
export {
  DISABLED_UPDATE_SNAPSHOT,
  downloadPercent,
  requiredPolicy,
  updateMenuLabel,
  type UpdatePhase,
  type UpdateSnapshot,
} from "./updateSnapshot";
export { INSTALLING_REFUSAL_TEXT, UPDATE_BLOCKER_TEXTS, type UpdateBlockerText } from "./updateBlockerTexts";
export {
  useUpdateBlocker,
  useUpdater,
  useUpdateSelection,
  useUpdateSnapshot,
  type UpdateBlockerValue,
} from "./updateContext";
export { UpdateInstallGate } from "./UpdateInstallGate";
export { UpdateNotice } from "./UpdateNotice";
export { UpdatePanel } from "./UpdatePanel";
export { applicationVersionFailureText, readApplicationVersion } from "./readApplicationVersion";
