import "./styles/base.css";
import "./styles/screens.css";

import { bootDesktopApp } from "./app/bootDesktopApp";

void bootDesktopApp();
